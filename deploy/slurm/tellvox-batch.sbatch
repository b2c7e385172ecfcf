#!/bin/bash
# Merges a folder of brackets on a Slurm cluster: every array task merges its share of the
# brackets (bracket K, K+N, K+2N, ... for task K of N). The photos and the output folder must be
# on a file system all nodes see.
#
#   sbatch --array=0-7 deploy/slurm/tellvox-batch.sbatch --out /shared/out /shared/shoot
#
# Everything after the script's name goes to "tellvox-hdr-cli batch". How many tasks are worth
# it: tellvox-hdr-cli batch --plan ... | wc -l (one bracket per task at most). A task that is
# cancelled or fails can simply be submitted again: brackets already merged are skipped.
#SBATCH --job-name=tellvox-batch
#SBATCH --array=0-3
#SBATCH --cpus-per-task=2
#SBATCH --mem=4G
#SBATCH --output=tellvox-batch-%A_%a.log
set -euo pipefail

cli=${TELLVOX_CLI:-tellvox-hdr-cli}
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ] || [ -z "${SLURM_ARRAY_TASK_COUNT:-}" ]; then
    echo "tellvox-batch.sbatch: submit it as a job array (sbatch --array=0-N ...)" >&2
    exit 2
fi
# Arrays need not start at 0 (--array=1-8); the shards do.
shard=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-0}))

# --jobs auto fits the brackets run at once to the task's CPUs and memory.
exec "$cli" batch --jobs auto --shard "$shard/$SLURM_ARRAY_TASK_COUNT" "$@"
