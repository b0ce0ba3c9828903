#!/usr/bin/env bash
# Records what zmlc prints (console lines and listing) and the compiled file
# for every program here. Run once, with the compiler whose output is to be
# kept; the corpus test then holds every later compiler to these bytes.
# Usage: record_expected.sh ZMLC
set -euo pipefail
zmlc=${1:?path to zmlc}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
for prg in "$here"/*.prg; do
  name=$(basename "$prg" .prg)
  args=()
  case "$name" in instructions10_*) args=(--instructions 10) ;; esac
  cp "$prg" "$work/$name.prg"
  set +e
  "$zmlc" "${args[@]}" --listing "$work/$name.prg" >"$here/$name.out"
  set -e
  rm -f "$here/$name.voz"
  if [ -f "$work/$name.voz" ]; then cp "$work/$name.voz" "$here/$name.voz"; fi
done
