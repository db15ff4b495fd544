#!/usr/bin/env bash
# Configures the build directory given first with the options that follow. A new directory gets
# the Ninja generator when it is installed: with precompiled headers, the Makefile generator
# rebuilds every source whenever one is added, Ninja only the new one. An existing directory
# keeps the generator it was made with.
#   scripts/configure.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    exec cmake -S . -B "$dir" -G Ninja "$@"
fi
exec cmake -S . -B "$dir" "$@"
