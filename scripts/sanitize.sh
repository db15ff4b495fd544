#!/usr/bin/env bash
# Builds and runs the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DQX_SANITIZE=address;undefined"
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/sanitizers/ubsan.supp"
# Interface tests need a display: run them under a virtual one when none is there.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" ctest --test-dir build-asan --output-on-failure -j "$jobs"
else
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
