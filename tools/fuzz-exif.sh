#!/bin/sh
# Builds the EXIF reader's fuzz target with clang and runs it for SECONDS (default 60), seeded
# with the sample JPEGs. Usage: tools/fuzz-exif.sh [SECONDS]
# Environment: TELLVOX_TESTDATA (sample folder, default ../shared/testdata beside the checkout),
# TELLVOX_FUZZ_BUILD (build folder, default ../build-fuzz beside the checkout).
set -eu

seconds=${1:-60}
case $seconds in
    '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

source_dir=$(cd "$(dirname "$0")/.." && pwd)
testdata=${TELLVOX_TESTDATA:-$source_dir/../shared/testdata}
build_dir=${TELLVOX_FUZZ_BUILD:-$source_dir/../build-fuzz}

if [ ! -d "$testdata/exif" ]; then
    echo "fuzz-exif.sh: no sample JPEGs in $testdata/exif (set TELLVOX_TESTDATA)" >&2
    exit 1
fi

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -DTELLVOX_FUZZ=ON -DTELLVOX_BUILD_TESTS=OFF \
    -DTELLVOX_SUBSYSTEMS=tools -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target fuzz_exif -j2

corpus=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-exif-corpus.XXXXXX")
trap 'rm -rf "$corpus"' EXIT INT TERM
cp "$testdata"/exif/*.jpg "$corpus"/
find "$testdata/brackets" -iname '*.jpg' -exec cp {} "$corpus"/ \;

# Crash inputs are kept beside the build, named crash-<sha1>.
mkdir -p "$build_dir/fuzz-artifacts"
log="$build_dir/fuzz-exif.log"
status=0
"$build_dir/tools/fuzz/fuzz_exif" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz-artifacts/" "$corpus" >"$log" 2>&1 || status=$?

# libFuzzer's closing figures: the last status line and the final statistics.
grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -n 1
grep -E '^stat::|^Done ' "$log" || true
if [ "$status" -ne 0 ]; then
    echo "fuzz-exif.sh: the fuzzer stopped with status $status; see $log" >&2
    grep -E 'ERROR|SUMMARY|artifact' "$log" >&2 || true
fi
exit "$status"
