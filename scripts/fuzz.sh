#!/usr/bin/env bash
# Builds the state fuzzer with clang (libFuzzer + AddressSanitizer) and runs it in parallel jobs
# (one per core) sharing one corpus; findings (crashes, leaks, inputs that take over 30 s) are
# written to build-fuzz/.
#   scripts/fuzz.sh [inputs]      (default: 1000000 inputs in all)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
command -v clang++ >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get update; $sudo apt-get install -y --no-install-recommends clang libclang-rt-dev; }
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
CC=clang CXX=clang++ scripts/configure.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_FUZZERS=ON -DQX_BUILD_TESTS=OFF -DQX_SANITIZE=address
cmake --build build-fuzz --target qx_fuzz_state -j "$jobs"
mkdir -p build-fuzz/corpus
cp fuzz/seeds/* build-fuzz/corpus/ 2>/dev/null || true
total="${1:-1000000}"
workers=$(( jobs > 1 ? jobs : 1 ))
per_job=$(( (total + workers - 1) / workers ))
cd build-fuzz
fuzz/qx_fuzz_state corpus -jobs="$workers" -workers="$workers" -runs="$per_job" -max_len=16384 -rss_limit_mb=4096 -timeout=30 \
    -artifact_prefix=./ -print_final_stats=1
echo "Ran $workers jobs of $per_job inputs each; logs in build-fuzz/fuzz-*.log"
