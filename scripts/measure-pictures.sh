#!/usr/bin/env bash
# Measures the picture window on a virtual X display (Xvfb): "Bilder" to the
# first complete overview (400x400 per panel, nmax 100, z^2+c), the repaint of
# the z-plane with 10^6 orbit members, the longest turn of the event loop while
# pictures render, and peak resident memory with the window open after 10^6
# members (about half a minute). Release build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF >/dev/null
cmake --build build/app --target orbitula_pictures_probe -j"$(nproc)"

xvfb-run -a -s "-screen 0 1920x1080x24" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb bash -c '
    probe=build/app/app/orbitula_pictures_probe
    "$probe" engine 2>/dev/null
    "$probe" open 10 2>/dev/null
    "$probe" redraw 1000000 2>/dev/null
    "$probe" events 2>/dev/null
    "$probe" memory 1000000 2>/dev/null
'
