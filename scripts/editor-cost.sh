#!/usr/bin/env bash
# Builds the editor-cost benchmark and runs it: the editor open in a real window on a virtual X
# server, the message thread's CPU time per case, with and without the editor.
#   scripts/editor-cost.sh [--case NAME]... [--warmup S] [--seconds S] [--scale S] [--editor-only]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 4 ]; then jobs=4; fi # at most 4: other builds may share the machine
scripts/configure.sh build-bench -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_BENCHMARKS=ON -DQX_BUILD_TESTS=OFF
cmake --build build-bench --target qx_editor_cost -j "$jobs"
xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" build-bench/bench/qx_editor_cost "$@"
