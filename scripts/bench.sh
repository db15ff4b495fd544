#!/usr/bin/env bash
# Builds and runs the benchmarks; "rtf" is the real-time factor (seconds of audio per CPU second).
#   scripts/bench.sh [benchmark filter regex]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
scripts/configure.sh build-bench -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_BENCHMARKS=ON -DQX_BUILD_TESTS=OFF
cmake --build build-bench --target qx_bench -j "$jobs"
build-bench/bench/qx_bench --benchmark_filter="${1:-.}" --benchmark_counters_tabular=true
