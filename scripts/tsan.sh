#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs the concurrency tests: the engine stress test
# (audio on one thread, rack edits and state loads on the message thread), state loads while the
# audio plays at real-time pace on its own thread, the lock-free maps,
# the displays that read what a unit publishes while it plays, and the host's calls through the
# bundle from the host's own thread while the bundle's message thread runs its timers.
#   scripts/tsan.sh         the concurrency tests, stopping at the first report
#   scripts/tsan.sh --all   the whole suite (scripts/sanitizers/run-shards.sh says how), every
#                           report counted
# QX_JOBS sets the number of build jobs and of shards (default: the number of cores; at least 2
# shards, at most 8); QX_TSAN_DIR the build directory (default: build-tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${QX_JOBS:-$(nproc 2>/dev/null || echo 2)}
dir=${QX_TSAN_DIR:-build-tsan}
scripts/configure.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_SANITIZE=thread
cmake --build "$dir" --target qx_tests -j "$jobs"
if [ "${1:-}" = "--all" ]; then
    export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 suppressions=$PWD/scripts/sanitizers/tsan.supp"
    exec scripts/sanitizers/run-shards.sh "$dir/tests/qx_tests" "$jobs" "$dir/tsan-logs"
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/sanitizers/tsan.supp"
filter='EngineStress.*:VectorMap.*:Rebuild.*:*LoadWhilePlaying.*:LoadEdges.*:HostLatency.*:FilterDisplayThreads.*:PitchUtilPanels.ScopeQueueAcrossThreads:HostedStateThreads.*'
# The host-thread tests open the bundle's editor: they need a display.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" "$dir/tests/qx_tests" --gtest_filter="$filter"
fi
exec "$dir/tests/qx_tests" --gtest_filter="$filter"
