#!/usr/bin/env bash
# Builds Orbitula (installing what it needs) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF >/dev/null
cmake --build build/app --target orbitula orbitula-cli -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "orbitula: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
exec build/app/app/orbitula "$@"
