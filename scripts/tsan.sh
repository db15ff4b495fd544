#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs the concurrency tests: the engine stress test
# (audio on one thread, rack edits and state loads on the message thread), the lock-free maps and
# the displays that read what a unit publishes while it plays.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
scripts/configure.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_SANITIZE=thread
cmake --build build-tsan --target qx_tests -j "$jobs"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build-tsan/tests/qx_tests --gtest_filter='EngineStress.*:VectorMap.*:Rebuild.*:FilterDisplayThreads.*:PitchUtilPanels.ScopeQueueAcrossThreads'
