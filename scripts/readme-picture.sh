#!/usr/bin/env bash
# Makes docs/editor.png (the README's picture) again from a built tree: the editor at scale 1
# (1276 x 836) with the example preset loaded and the test signal playing, written by qxsnap,
# then reduced to a 256-colour palette without dithering (flat colours and text stay sharp).
# Not part of CI.
#   scripts/readme-picture.sh [build dir (default: build)] [output (default: docs/editor.png)]
# (both relative to the repository root).
# Installs pngquant from Debian when it is missing. The meters, the spectrum and the moving
# displays follow the signal's timing, so a new picture is visibly the same, not the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
out="${2:-docs/editor.png}"
snap="$build/tools/qxsnap"
if [ ! -x "$snap" ]; then
    echo "no $snap: build the tree first (scripts/configure.sh $build && cmake --build $build --target qxsnap)" >&2
    exit 1
fi

if ! command -v pngquant >/dev/null 2>&1; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: pngquant"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends pngquant
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# At least 3.5 s after the editor opens (qxsnap also waits for its staged start-up), the signal
# playing at real-time pace all along.
"$snap" --preset examples/demo.qxzelmarfr --signal --scale 1 --ms 3500 --out "$tmp/full.png"

# One palette for the whole picture, no dithering, the slowest (best) search; no metadata.
pngquant --speed 1 --nofs --strip --force --output "$tmp/small.png" -- "$tmp/full.png"

mkdir -p "$(dirname "$out")"
cp "$tmp/small.png" "$out"
echo "$out: $(stat -c %s "$out") bytes (qxsnap wrote $(stat -c %s "$tmp/full.png"))"
