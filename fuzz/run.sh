#!/usr/bin/env bash
# Long fuzzing run of one target: fuzz/run.sh NAME SECONDS [BUILD_DIR]
set -euo pipefail
name=$1; secs=${2:-600}; dir=${3:-build-fuzz/fuzz}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/corpus/$name"
"$dir/$name" -max_total_time="$secs" -print_final_stats=1 "$here/corpus/$name"
