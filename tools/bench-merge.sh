#!/bin/sh
# tellvox-hdr-cli merge beside luminance-hdr-cli (MTB alignment, Debevec, Reinhard 02) on the same
# three 24-megapixel photos, JPEG output, in turns; wall time and peak memory of each run from
# /usr/bin/time -v. Not a test: run it by hand on a Release build and read the figures.
#
# Usage: tools/bench-merge.sh BUILD_DIR [RUNS]   (RUNS of each program, default 3)
# The photos are made by bench_hdr (the ghost set scaled up, EXIF kept); TELLVOX_TESTDATA as for
# the tests.
set -eu

build=${1:?usage: tools/bench-merge.sh BUILD_DIR [RUNS]}
runs=${2:-3}
cli=$build/tools/cli/tellvox-hdr-cli
bench=$build/tools/bench/hdr/bench_hdr
for tool in "$cli" "$bench" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
peer=$(command -v luminance-hdr-cli) || { echo "luminance-hdr-cli is not installed" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --keep "$dir" --make-only >"$dir/make.log" 2>&1 || { cat "$dir/make.log" >&2; exit 1; }
set -- "$dir"/IMG_0959.JPG "$dir"/IMG_0960.JPG "$dir"/IMG_0961.JPG

# Prints "<wall seconds> <peak MB>" of one timed command.
measure() {
    /usr/bin/time -v "$@" >"$dir/out.log" 2>"$dir/time.log" || {
        echo "failed: $*" >&2
        tail -5 "$dir/out.log" "$dir/time.log" >&2
        exit 1
    }
    awk -F': ' '
        /Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
        /Maximum resident set size/ { kb = $2 }
        END { printf "%.2f %.0f\n", s, kb / 1024 }' "$dir/time.log"
}

echo "3 photos of 6000x4000, $(nproc) cores; JPEG output"
printf '%-5s %-20s %10s %12s\n' run program "wall (s)" "peak (MB)"
i=1
while [ "$i" -le "$runs" ]; do
    ours=$(measure "$cli" merge --quiet -o "$dir/tellvox.jpg" "$@")
    theirs=$(measure "$peer" -a MTB --hdrModel debevec --tmo reinhard02 -o "$dir/luminance.jpg" "$@")
    printf '%-5s %-20s %10s %12s\n' "$i" tellvox-hdr-cli ${ours}
    printf '%-5s %-20s %10s %12s\n' "$i" luminance-hdr-cli ${theirs}
    echo "$ours $theirs" >>"$dir/all"
    i=$((i + 1))
done
awk '{ ow += $1; om = ($2 > om ? $2 : om); tw += $3; tm = ($4 > tm ? $4 : tm) }
     END { printf "mean wall: tellvox-hdr-cli %.2f s, luminance-hdr-cli %.2f s (ratio %.2f); peak: %.0f MB against %.0f MB\n",
                  ow / NR, tw / NR, ow / tw, om, tm }' "$dir/all"
