#!/usr/bin/env bash
# Compile cost per source line: instructions (valgrind callgrind) of a whole
# zmlc run on a program, minus a run on an empty program, divided by the
# program's line count.
# Usage: zmlc_callgrind.sh ZMLC [PROGRAM.prg ...]   (default: the 2000-line corpus programs)
set -euo pipefail
zmlc=${1:?path to zmlc}
shift
here=$(cd "$(dirname "$0")" && pwd)
golden="$here/../tests/compiler/golden"
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$golden/full_2000.prg" "$golden/random_2000.prg")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

instructions() {
  cp "$1" "$work/p.prg"
  rm -f "$work/p.voz"
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$zmlc" "$work/p.prg" >/dev/null 2>"$work/cg.log" || true
  grep -E '^summary:|^totals:' "$work/cg.out" | head -1 | awk '{print $2}'
}

: >"$work/empty.prg"
base=$(instructions "$work/empty.prg")
echo "empty program: $base instructions"
for prg in "${programs[@]}"; do
  lines=$(awk 'END {print NR}' "$prg")
  total=$(instructions "$prg")
  echo "$(basename "$prg"): $lines lines, $total instructions, $(( (total - base) / lines )) per line"
done
