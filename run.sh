#!/usr/bin/env bash
# Installs what is needed, builds the workbench and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target ktr-konfigurator ktr ktr-sim zmlc
exec build/bin/ktr-konfigurator "$@"
