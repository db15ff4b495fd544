#!/usr/bin/env bash
# Builds and runs the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
# The test binary runs as parallel shards (one process each, every test in exactly one shard):
# a sanitized process per test would spend most of its time starting up.
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs the shards of the built test binary (the script calls itself this way under the virtual
# display) and succeeds when every shard did.
# The tests that move the display's one pointer run after the shards, in one process of their own,
# so that no other test moves it or opens a window under it meanwhile.
pointer_tests=$(head -n 1 tests/pointer-tests.txt)
if [ "${1:-}" = "--run-shards" ]; then
    shards=$2
    logs=$3
    pids=()
    for ((i = 0; i < shards; ++i)); do
        GTEST_FILTER="-$pointer_tests" GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i build-asan/tests/qx_tests > "$logs/shard-$i.log" 2>&1 &
        pids+=($!)
    done
    failed=0
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    GTEST_FILTER="$pointer_tests" build-asan/tests/qx_tests > "$logs/pointer.log" 2>&1 || failed=1
    exit $failed
fi

scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DQX_SANITIZE=address;undefined"
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$PWD/scripts/sanitizers/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/sanitizers/ubsan.supp"

shards=$(( jobs < 2 ? 2 : (jobs > 8 ? 8 : jobs) ))
logs=build-asan/sanitize-logs
rm -rf "$logs"
mkdir -p "$logs"

start=$(date +%s)
status=0
# Interface tests need a display: run them under a virtual one when none is there.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" scripts/sanitize.sh --run-shards "$shards" "$logs" || status=$?
else
    scripts/sanitize.sh --run-shards "$shards" "$logs" || status=$?
fi

total=0
for log in $(for ((i = 0; i < shards; ++i)); do echo "$logs/shard-$i.log"; done) "$logs/pointer.log"; do
    if [ ! -f "$log" ]; then
        status=1
        echo "---- $log was not written"
        continue
    fi
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -1)
    total=$(( total + ${passed:-0} ))
    if ! grep -q '^\[  PASSED  \]' "$log" || grep -q '^\[  FAILED  \]\|ERROR: \(Address\|Leak\)Sanitizer\|runtime error:' "$log"; then
        status=1
        echo "---- $log shows a failure; it ends with:"
        tail -n 60 "$log"
    fi
done
echo "Sanitizer run: $total tests passed in $shards shards and the pointer tests after them, $(( $(date +%s) - start )) s."
exit $status
