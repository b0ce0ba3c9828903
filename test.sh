#!/usr/bin/env bash
# Installs what is needed, checks the C++ formatting, builds everything, runs
# every test and three minutes of the workbench on a bad line; then builds the
# unit tests again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them; then builds the fuzz targets and gives each a short run.
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc)
phases=()
began=$SECONDS
phase() {  # phase NAME: closes the running phase and starts the next
  local now=$SECONDS
  [ -n "${current:-}" ] && phases+=("$(printf '%-28s %5ds' "$current" $((now - mark)))")
  current=$1
  mark=$now
}

phase "install"
scripts/install-deps.sh

phase "format check"
scripts/check-format.sh

phase "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
phase "tests"
ctest --test-dir build --output-on-failure -j "$JOBS" | tee build/ctest-summary.log
phase "soak (3 min)"
# The workbench on a line that drops, corrupts, splits, delays and doubles
# replies, checked against what the controller holds (the hour: bench/soak_bench).
KTR_SOAK_SECONDS=180 KTR_SOAK_CYCLE_SECONDS=30 build/bench/soak_bench
phase "package"
cmake --build build --target package
packaging/check-package.sh build

phase "sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKTR_SANITIZE=ON -DKTR_BUILD_UI=OFF -DKTR_BUILD_BENCH=OFF
cmake --build build-asan -j "$JOBS"
phase "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" -L unit | tee build-asan/ctest-summary.log

phase "fuzz build"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKTR_BUILD_FUZZ=ON -DKTR_BUILD_UI=OFF -DKTR_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$JOBS" --target fuzzers
phase "fuzz smoke runs"
fuzz/smoke.sh build-fuzz/fuzz
phase "done"

echo "Phase times:"
printf '  %s\n' "${phases[@]}"
printf '  %-28s %5ds\n' "total" $((SECONDS - began))

# One closing line over both test runs (ctest stops the script on a failure).
total=0
for log in build/ctest-summary.log build-asan/ctest-summary.log; do
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
  total=$((total + ${n:-0}))
done
echo "$total passed, 0 failed"
