#!/usr/bin/env bash
# Builds the load-reaction measurement and runs it: how soon a state set while the audio plays is
# heard, through the built bundle (or in-process), and how long the host's call takes.
#   scripts/load-reaction.sh [--in-process] [--rate HZ] [--block N] [--runs N] [--busy N]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$jobs" -gt 4 ]; then jobs=4; fi # at most 4: other builds may share the machine
scripts/configure.sh build-bench -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_BENCHMARKS=ON -DQX_BUILD_TESTS=OFF
cmake --build build-bench --target qx_load_reaction -j "$jobs"
build-bench/bench/qx_load_reaction "$@"
