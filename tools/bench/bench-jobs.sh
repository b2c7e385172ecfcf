#!/bin/bash
# batch --jobs 2 against --jobs 1: a lighter cousin of bench-batch.sh for repeated runs. BRACKETS
# brackets of three 24-megapixel photos (the room photos upscaled as bench-batch.sh makes them,
# into the same WORK_DIR), merged with --jobs 1 and --jobs 2 in turns, RUNS times each; prints every
# run's wall time with the load average at its start, then the medians and their ratio.
#
#   tools/bench/bench-jobs.sh [CLI [TESTDATA_DIR [WORK_DIR]]]     (BRACKETS=6 RUNS=5 by default)
#
# CLI defaults to this checkout's build/tools/cli/tellvox-hdr-cli; give another build's tool for a
# before/after on the same photos.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:-$root/build/tools/cli/tellvox-hdr-cli}
testdata=$(cd "${2:-$root/../shared/testdata}" && pwd)
work=${3:-/tmp/tellvox-bench-batch}
brackets=${BRACKETS:-6}
runs=${RUNS:-5}

[ -x "$cli" ] || { echo "bench-jobs.sh: no tool at $cli" >&2; exit 1; }
command -v convert >/dev/null || { echo "bench-jobs.sh: needs ImageMagick's convert" >&2; exit 1; }

. "$root/tools/bench/bench-brackets.sh"
make_brackets "$testdata" "$work" jobs-photos "$brackets"

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "$(nproc) CPUs; $brackets brackets of 3 x 24 MP; $runs runs of each; tool $cli"
printf '%-4s %-5s %9s   %s\n' run jobs "wall (s)" "load at start"
: >"$work/jobs-walls"
for run in $(seq 1 "$runs"); do
    for jobs in 1 2; do
        out=$work/jobs-out-$jobs
        rm -rf "$out"
        start=$(load)
        begin=$(date +%s.%N)
        "$cli" batch --group 3 --jobs "$jobs" --out "$out" "$work/jobs-photos" 2>"$work/jobs-$jobs.log" ||
            { echo "bench-jobs.sh: batch --jobs $jobs failed, see $work/jobs-$jobs.log" >&2; exit 1; }
        wall=$(echo "$(date +%s.%N) - $begin" | bc)
        [ "$(find "$out" -name '*_HDR.jpg' | wc -l)" = "$brackets" ] ||
            { echo "bench-jobs.sh: pictures missing in $out" >&2; exit 1; }
        printf '%-4s %-5s %9.1f   %s\n' "$run" "$jobs" "$wall" "$start"
        echo "$jobs $wall" >>"$work/jobs-walls"
    done
done
median() { awk -v j="$1" '$1 == j { print $2 }' "$work/jobs-walls" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
one=$(median 1)
two=$(median 2)
awk -v a="$one" -v b="$two" 'BEGIN { printf "median wall: --jobs 1 %.1f s, --jobs 2 %.1f s: %.2fx\n", a, b, a / b }'
echo "load at the end: $(load)"
cmp -s "$work/jobs-out-1/b00_0_HDR.jpg" "$work/jobs-out-2/b00_0_HDR.jpg" &&
    echo "--jobs 1 and 2 wrote the same pictures (first compared)"
