#!/usr/bin/env bash
# The workbench (offscreen) connected to ktr-sim on a pseudo-terminal through
# the real serial port path. The window test drives the connection window as a
# user would; it starts ktr-sim itself and is skipped when ktr-sim is absent.
set -euo pipefail
BIN_DIR=${1:-build/bin}
TESTS_DIR="$(cd "$BIN_DIR/.." && pwd)/tests"
if [ ! -x "$TESTS_DIR/ui_tests" ]; then
  echo "ui_tests not built" >&2
  exit 1
fi
if [ ! -x "$BIN_DIR/ktr-sim" ]; then
  echo "ktr-sim not built: skipped"
  exit 0
fi
QT_QPA_PLATFORM=offscreen exec "$TESTS_DIR/ui_tests" --gtest_filter='WorkbenchE2E.*' 2>&1 || exit $?
