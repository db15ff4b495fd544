#!/usr/bin/env bash
# Runs a sanitized test binary over the whole suite and says whether it passed:
#   scripts/sanitizers/run-shards.sh BINARY JOBS LOGDIR   (paths from the repository's root)
# The binary runs as JOBS parallel shards (at least 2, at most 8; every test in exactly one shard):
# a sanitized process per test would spend most of its time starting up. The tests that move the display's
# one pointer (tests/pointer-tests.txt) run after the shards, in one process of their own, so that
# no other test moves it or opens a window under it meanwhile. Interface tests need a display: the
# runs go under a virtual one when none is there.
# Each process writes its log to LOGDIR. The run fails when a shard did not finish, a test failed
# or a sanitizer reported anything, or the user's own settings and presets were changed (the tests
# must leave them as they were); it ends with one line counting the tests that passed and the
# sanitizer reports.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/../.."

binary=$1
shards=$2
logs=$3
pointer_tests=$(head -n 1 tests/pointer-tests.txt)

if [ "${4:-}" = "--under-display" ]; then
    pids=()
    for ((i = 0; i < shards; ++i)); do
        GTEST_FILTER="-$pointer_tests" GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$binary" > "$logs/shard-$i.log" 2>&1 &
        pids+=($!)
    done
    failed=0
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    GTEST_FILTER="$pointer_tests" "$binary" > "$logs/pointer.log" 2>&1 || failed=1
    exit $failed
fi

shards=$(( shards < 2 ? 2 : (shards > 8 ? 8 : shards) ))
rm -rf "$logs"
mkdir -p "$logs"
listing="$logs/user-files-before.txt"
cmake -DMODE=record -DLISTING="$listing" -P tests/tools/UserFiles.cmake > /dev/null
start=$(date +%s)
status=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" "$self" "$binary" "$shards" "$logs" --under-display || status=$?
else
    "$self" "$binary" "$shards" "$logs" --under-display || status=$?
fi

report='ERROR: \(Address\|Leak\)Sanitizer\|runtime error:\|WARNING: ThreadSanitizer'
total=0
reports=0
for log in $(for ((i = 0; i < shards; ++i)); do echo "$logs/shard-$i.log"; done) "$logs/pointer.log"; do
    if [ ! -f "$log" ]; then
        status=1
        echo "---- $log was not written"
        continue
    fi
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -1)
    total=$(( total + ${passed:-0} ))
    found=$(grep -c "$report" "$log" || true)
    reports=$(( reports + found ))
    if ! grep -q '^\[  PASSED  \]' "$log" || grep -q '^\[  FAILED  \]' "$log" || [ "$found" -gt 0 ]; then
        status=1
        echo "---- $log shows a failure; its failed tests and sanitizer reports:"
        grep "^\[  FAILED  \]\|$report" "$log" | head -n 40 || true
        echo "---- it ends with:"
        tail -n 60 "$log"
    fi
done
if ! cmake -DMODE=compare -DLISTING="$listing" -P tests/tools/UserFiles.cmake; then
    status=1
fi
echo "Sanitizer run: $total tests passed in $shards shards and the pointer tests after them, $reports sanitizer reports, $(( $(date +%s) - start )) s."
exit $status
