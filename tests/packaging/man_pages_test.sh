#!/usr/bin/env bash
# Every option a program takes is in its manual page, and every option the
# page describes is one the program takes. The options come from the
# program's own --help (Qt's --help-all for the workbench, which adds the
# toolkit's options); the hand-written parsers are also held to their --help,
# so an option added to a parser but not to --help is caught here too.
#
# Usage: man_pages_test.sh BIN_DIR MAN_DIR SOURCE_DIR
set -uo pipefail
BIN=${1:?usage: man_pages_test.sh BIN_DIR MAN_DIR SOURCE_DIR}
MAN=${2:?usage: man_pages_test.sh BIN_DIR MAN_DIR SOURCE_DIR}
SRC=${3:?usage: man_pages_test.sh BIN_DIR MAN_DIR SOURCE_DIR}
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Option names (-h, --no-verify) standing as words of their own in a text:
# "step-back" or "PRX-KTR" hold no option.
options_in() {
  grep -oE '(^|[^A-Za-z0-9_-])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}

# The page as plain text: roff escapes and font changes removed.
page_text() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(em/-/g' "$1"
}

# The options the page describes: those in the tags of its .TP items.
page_items() {
  page_text "$1" | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' | options_in
}

has_word() {  # has_word TEXT OPTION
  grep -qE "(^|[^A-Za-z0-9_-])$2([^A-Za-z0-9_-]|$)" <<<"$1"
}

check_program() {  # check_program NAME HELP_OPTION [PARSER_SOURCE]
  local name=$1 helpopt=$2 source=${3:-}
  local page="$MAN/$name.1"
  if [ ! -x "$BIN/$name" ]; then
    fail "$name: no program at $BIN/$name"
    return
  fi
  if [ ! -f "$page" ]; then
    fail "$name: no manual page $page"
    return
  fi
  local help
  if ! help=$("$BIN/$name" "$helpopt" 2>&1); then
    fail "$name $helpopt exited with an error"
    return
  fi
  local helpopts
  helpopts=$(options_in <<<"$help")
  if [ "$(wc -l <<<"$helpopts")" -lt 3 ]; then
    fail "$name $helpopt lists almost no options: $help"
    return
  fi

  local text opt
  text=$(page_text "$page")
  for opt in $helpopts; do
    has_word "$text" "$opt" || fail "$name: $opt is in $helpopt but not in $name.1"
  done
  for opt in $(page_items "$page"); do
    has_word "$help" "$opt" || fail "$name: $name.1 describes $opt, which $helpopt does not list"
  done
  if [ -n "$source" ]; then
    # Options the parser compares arguments with: "--name" and "-x" literals.
    for opt in $(grep -oE '"--?[a-z][a-z0-9-]*' "$SRC/$source" | tr -d '"' | sort -u); do
      has_word "$help" "$opt" || fail "$name: $source accepts $opt, which $helpopt does not list"
    done
  fi
  echo "$name: $(wc -w <<<"$helpopts") options checked"
}

check_program ktr-konfigurator --help-all

# Help and the version answer without a screen, as in a shell over ssh.
for opt in --help --version; do
  if ! out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$BIN/ktr-konfigurator" "$opt" 2>&1); then
    fail "ktr-konfigurator $opt without a screen failed: $out"
  elif ! grep -q "ktr-konfigurator" <<<"$out"; then
    fail "ktr-konfigurator $opt without a screen printed: $out"
  fi
done
check_program ktr --help src/cli/ktr_main.cpp
check_program zmlc --help src/cli/zmlc_main.cpp
check_program ktr-sim --help src/sim/cmd/ktr_sim_main.cpp
check_program zml-lsp --help src/cli/zml_lsp_main.cpp

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all manual pages complete"
