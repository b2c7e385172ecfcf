#!/bin/bash
# Batch merging at scale: 12 brackets of three 24-megapixel photos (the room photos upscaled to
# 6000 x 4000 with ImageMagick, EXIF kept), merged with --jobs 1, 2 and auto. Prints the wall
# time, the largest single process (GNU time) and the peak of the whole process tree (batch and
# its children, sampled every 0.2 s) for each, and the merge memory estimate batch uses.
#
#   tools/bench/bench-batch.sh [BUILD_DIR [TESTDATA_DIR [WORK_DIR]]]
#
# WORK_DIR keeps the upscaled photos between runs (default /tmp/tellvox-bench-batch).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
testdata=$(cd "${2:-$root/../shared/testdata}" && pwd)
work=${3:-/tmp/tellvox-bench-batch}
cli=$build/tools/cli/tellvox-hdr-cli
brackets=12

[ -x "$cli" ] || { echo "bench-batch.sh: build tellvox_hdr_cli first ($cli)" >&2; exit 1; }
command -v convert >/dev/null || { echo "bench-batch.sh: needs ImageMagick's convert" >&2; exit 1; }

. "$root/tools/bench/bench-brackets.sh"
make_brackets "$testdata" "$work" photos "$brackets"

# Sum of the resident sizes of a process and all its descendants, in kB.
tree_rss() {
    local pids=$1 all=$1 children
    while [ -n "$pids" ]; do
        children=$(for p in $pids; do pgrep -P "$p" || true; done | tr '\n' ' ')
        all="$all $children"
        pids=$children
    done
    # shellcheck disable=SC2086  # the list of ids is split on purpose
    { ps -o rss= -p "$(echo $all | tr ' ' ',')" 2>/dev/null || true; } | awk '{ s += $1 } END { print s + 0 }'
}

echo "machine: $(nproc) CPUs, $(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo) memory," \
    "$(awk '/MemAvailable/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo) available; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "estimate per bracket (pixels x (3 x 6 + 18) bytes): $(( 6000 * 4000 * 36 / 1000000 )) MB"
printf '%-6s %10s %14s %16s\n' jobs "wall (s)" "largest (MB)" "tree peak (MB)"
base=
for jobs in 1 2 auto; do
    out=$work/out-$jobs
    rm -rf "$out"
    /usr/bin/time -v -o "$work/time-$jobs.txt" "$cli" batch --group 3 --jobs "$jobs" --out "$out" \
        "$work/photos" 2>"$work/batch-$jobs.log" &
    timer=$!
    peak=0
    while kill -0 "$timer" 2>/dev/null; do
        rss=$(tree_rss "$timer")
        [ "$rss" -gt "$peak" ] && peak=$rss
        sleep 0.2
    done
    wait "$timer" || { echo "bench-batch.sh: batch --jobs $jobs failed, see $work/batch-$jobs.log" >&2; exit 1; }
    wall=$(awk -F': ' '/Elapsed/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' \
        "$work/time-$jobs.txt")
    largest=$(awk -F': ' '/Maximum resident/ { print int($2 / 1024) }' "$work/time-$jobs.txt")
    printf '%-6s %10.1f %14d %16d' "$jobs" "$wall" "$largest" $(( peak / 1024 ))
    if [ -z "$base" ]; then
        base=$wall
        echo
    else
        awk -v b="$base" -v w="$wall" 'BEGIN { printf "   %.2fx of --jobs 1\n", b / w }'
    fi
    [ "$(find "$out" -name '*_HDR.jpg' | wc -l)" = "$brackets" ] || { echo "bench-batch.sh: pictures missing in $out" >&2; exit 1; }
done
cmp -s "$work/out-1/b00_0_HDR.jpg" "$work/out-2/b00_0_HDR.jpg" && echo "--jobs 1 and 2 wrote the same pictures (first compared)"
