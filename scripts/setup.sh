#!/usr/bin/env bash
# Command 1: installs the dependencies, builds the VST3 bundle, installs it into ~/.vst3 and
# renders a demo through the installed bundle.
#   scripts/setup.sh [input.wav]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
scripts/configure.sh build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target QxZelmar_VST3 qxhost -j "$jobs"

bundle="build/QxZelmar_artefacts/Release/VST3/QX-ZELMAR free.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/QX-ZELMAR free.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/QX-ZELMAR free.vst3"

# The demo plays the example preset (three bands, a unit pair in each lane, an LFO), through the
# installed bundle, on the given WAV file or on a generated 120 bpm groove.
out="$PWD/qxzelmar-demo.wav"
preset="examples/demo.qxzelmarfr"
if [ $# -ge 1 ]; then
    build/tools/qxhost render --bundle "$HOME/.vst3/QX-ZELMAR free.vst3" --preset "$preset" --in "$1" --out "$out"
else
    build/tools/qxhost render --bundle "$HOME/.vst3/QX-ZELMAR free.vst3" --preset "$preset" --out "$out"
fi
echo "Demo written to $out"
