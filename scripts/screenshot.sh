#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the wide window after a few transfers,
# drawn on a virtual X display (Xvfb), so no real display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF >/dev/null
cmake --build build/app --target orbitula_probe -j"$(nproc)"

mkdir -p docs
xvfb-run -a -s "-screen 0 1280x800x24" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    build/app/app/orbitula_probe screenshot docs/screenshot.png
echo "screenshot: docs/screenshot.png"

# The main window beside the picture window.
cmake --build build/app --target orbitula_pictures_probe -j"$(nproc)"
xvfb-run -a -s "-screen 0 1920x1080x24" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    build/app/app/orbitula_pictures_probe screenshot docs/pictures.png
echo "screenshot: docs/pictures.png"
