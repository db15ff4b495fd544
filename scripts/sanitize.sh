#!/usr/bin/env bash
# Builds and runs the whole test suite under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanitizers/run-shards.sh says how). QX_JOBS sets the number
# of build jobs and of shards (default: the number of cores; at least 2 shards, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=${QX_JOBS:-$(nproc 2>/dev/null || echo 2)}
scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DQX_SANITIZE=address;undefined"
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$PWD/scripts/sanitizers/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/sanitizers/ubsan.supp"

scripts/sanitizers/run-shards.sh build-asan/tests/qx_tests "$jobs" build-asan/sanitize-logs
