#!/bin/bash
# Tries deploy/slurm/tellvox-batch.sbatch on a one-node Slurm cluster on this machine: writes a
# minimal slurm.conf for localhost, starts munged, slurmctld and slurmd, submits the array script
# over three small brackets made of the room photos, waits and shows what each task wrote.
# Not part of CI. Needs root and Debian's slurm-wlm and munge packages
# (apt-get install -y slurm-wlm munge), a built tool, and the sample photos.
#
#   tools/slurm-local.sh [BUILD_DIR [TESTDATA_DIR]]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
testdata=$(cd "${2:-$root/../shared/testdata}" && pwd)
cli=$build/tools/cli/tellvox-hdr-cli
tasks=3

for tool in slurmctld slurmd sbatch squeue munged; do
    command -v "$tool" >/dev/null || { echo "slurm-local.sh: $tool missing: apt-get install -y slurm-wlm munge" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "slurm-local.sh: build the tool first ($cli)" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "slurm-local.sh: run as root (the daemons run as root here)" >&2; exit 1; }

work=$(mktemp -d /tmp/tellvox-slurm.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/state" "$work/spool" "$work/photos" "$work/out"
echo "slurm-local.sh: working in $work"

# Three brackets of three photos, named so that --group 3 takes them apart in name order.
bracket=0
for set in "0 1 2" "2 3 4" "4 5 6"; do
    frame=0
    for exposure in $set; do
        ln -s "$testdata/brackets/room/stack_room_exp_$exposure.jpg" "$work/photos/s${bracket}_$frame.jpg"
        frame=$((frame + 1))
    done
    bracket=$((bracket + 1))
done

cpus=$(nproc)
memory=$(( $(awk '/MemTotal/ { print $2 }' /proc/meminfo) * 8 / 10240 ))
cat >"$work/slurm.conf" <<EOF
ClusterName=tellvox-local
SlurmctldHost=localhost
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory State=UNKNOWN
PartitionName=local Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$work/slurm.conf

started_munged=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    for daemon in slurmd slurmctld; do
        if [ -s "$work/$daemon.pid" ]; then
            kill "$(cat "$work/$daemon.pid")" 2>/dev/null || true
        fi
    done
    if [ -n "$started_munged" ] && [ -s /run/munge/munged.pid ]; then
        kill "$(cat /run/munge/munged.pid)" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if ! munge -n >/dev/null 2>&1; then
    mkdir -p /run/munge && chown munge:munge /run/munge
    [ -s /etc/munge/munge.key ] || mungekey --create
    runuser -u munge -- munged
    started_munged=yes
fi

slurmctld -f "$SLURM_CONF"
slurmd -f "$SLURM_CONF" -N localhost
for _ in $(seq 60); do
    sinfo -h -o '%T' 2>/dev/null | grep -qE '^(idle|mixed)' && break
    sleep 1
done
sinfo

job=$(sbatch --parsable --array=0-$((tasks - 1)) --cpus-per-task=1 --mem=1500M \
    --chdir="$work" --output="$work/task-%a.log" --export=ALL,TELLVOX_CLI="$cli" \
    "$root/deploy/slurm/tellvox-batch.sbatch" --group 3 --out "$work/out" "$work/photos")
echo "slurm-local.sh: submitted job array $job"
for _ in $(seq 300); do
    [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && break
    sleep 1
done
squeue -j "$job" 2>/dev/null || true

for task in $(seq 0 $((tasks - 1))); do
    echo "--- task $task ($work/task-$task.log)"
    cat "$work/task-$task.log" 2>/dev/null || echo "(no log)"
done
echo "--- pictures in $work/out"
ls -l "$work/out"
echo "--- the same pictures from merge, byte for byte:"
status=0
for bracket in 0 1 2; do
    "$cli" merge -q -o "$work/reference_$bracket.jpg" "$work/photos/s${bracket}"_*.jpg
    if cmp -s "$work/reference_$bracket.jpg" "$work/out/s${bracket}_0_HDR.jpg"; then
        echo "s${bracket}_0_HDR.jpg: same"
    else
        echo "s${bracket}_0_HDR.jpg: DIFFERS or missing"
        status=1
    fi
done
exit "$status"
