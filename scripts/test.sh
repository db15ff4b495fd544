#!/usr/bin/env bash
# Command 2: installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
scripts/configure.sh build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
# Some interface tests need a display: the whole suite runs under a virtual X server, with a
# screen larger than the largest editor window the tests open.
xvfb-run -a -s "-screen 0 2560x1600x24 -noreset" ctest --test-dir build --output-on-failure -j "$jobs"
