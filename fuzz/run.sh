#!/usr/bin/env bash
# Long fuzzing run of one target: fuzz/run.sh NAME SECONDS [BUILD_DIR]
# New inputs collect in a scratch folder; at the end the ones under 4 KB
# (FUZZ_KEEP_BYTES) that add coverage are merged into fuzz/corpus/NAME, which
# keeps the corpora small enough to live in the repository. A crash, leak or
# time-out leaves its input in fuzz/ (crash-*, leak-*, timeout-*) and the run
# exits non-zero.
set -euo pipefail
name=$1; secs=${2:-600}; dir=${3:-build-fuzz/fuzz}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/corpus/$name"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rc=0
"$dir/$name" -max_total_time="$secs" -print_final_stats=1 -timeout=60 -artifact_prefix="$here/" \
  "$work" "$here/corpus/$name" || rc=$?
small=$work/small
mkdir "$small"
find "$work" -maxdepth 1 -type f -size -"${FUZZ_KEEP_BYTES:-4096}"c -exec cp -t "$small" {} +
"$dir/$name" -merge=1 "$here/corpus/$name" "$small" 2>&1 | grep -E '^MERGE-OUTER: [0-9]+ new files' || true
exit $rc
