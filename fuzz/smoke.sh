#!/usr/bin/env bash
# Gives every fuzz target a short run from its seed corpus (if any), so a crash
# on known inputs fails the test run; as many at once as the machine has cores.
# Long runs: fuzz/run.sh TARGET SECONDS.
set -euo pipefail
dir=${1:-build-fuzz/fuzz}
secs=${FUZZ_SMOKE_SECONDS:-30}
here=$(cd "$(dirname "$0")" && pwd)

# smoke_one TARGET: one run in a scratch copy of the corpus; its log on failure.
smoke_one() {
  local f=$1 name corpus rc=0
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  "$f" -max_total_time="$secs" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "fuzz smoke: $name ok (${secs}s)"
  else
    echo "fuzz smoke: $name FAILED"
    tail -50 "$corpus.log"
  fi
  rm -rf "$corpus" "$corpus.log"
  return "$rc"
}
export -f smoke_one
export here secs

shopt -s nullglob
targets=("$dir"/*_fuzz)
[ ${#targets[@]} -gt 0 ] || { echo "fuzz smoke: no targets in $dir"; exit 1; }
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'smoke_one "$1"' _ {}
