#!/usr/bin/env bash
# Gives every fuzz target a short run from its seed corpus (if any), so a crash
# on known inputs fails the test run. Long runs: fuzz/run.sh TARGET SECONDS.
set -euo pipefail
dir=${1:-build-fuzz/fuzz}
secs=${FUZZ_SMOKE_SECONDS:-30}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
for f in "$dir"/*_fuzz; do
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  echo "fuzz smoke: $name (${secs}s)"
  "$f" -max_total_time="$secs" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1 || { tail -50 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done
