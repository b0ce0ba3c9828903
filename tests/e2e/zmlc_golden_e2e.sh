#!/usr/bin/env bash
# zmlc against the golden corpus: every program's standard output (console
# and listing) and compiled file must be byte for byte what was recorded.
# Usage: zmlc_golden_e2e.sh BIN_DIR
set -euo pipefail
bin=${1:?bin dir}
zmlc="$bin/zmlc"
golden=$(cd "$(dirname "$0")/../compiler/golden" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
count=0
for prg in "$golden"/*.prg; do
  name=$(basename "$prg" .prg)
  args=()
  case "$name" in instructions10_*) args=(--instructions 10) ;; esac
  cp "$prg" "$work/$name.prg"
  set +e
  "$zmlc" "${args[@]}" --listing "$work/$name.prg" >"$work/$name.out"
  set -e
  cmp "$work/$name.out" "$golden/$name.out" || { echo "FAIL: output of $name differs" >&2; exit 1; }
  if [ -f "$golden/$name.voz" ]; then
    cmp "$work/$name.voz" "$golden/$name.voz" || { echo "FAIL: compiled file of $name differs" >&2; exit 1; }
  else
    [ ! -e "$work/$name.voz" ] || { echo "FAIL: $name wrote a compiled file" >&2; exit 1; }
  fi
  count=$((count + 1))
done
[ "$count" -ge 10 ] || { echo "FAIL: corpus has only $count programs" >&2; exit 1; }
echo "zmlc golden corpus: $count programs identical"
