#!/usr/bin/env bash
# Measures the window on a virtual X display (Xvfb): process start to the first
# paint of the window (median of 15 fresh processes), peak resident memory with
# the window open after some work, and "Automatisch Folge erzeugen" for 1000
# passes including the list updates. Release build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF >/dev/null
cmake --build build/app --target orbitula_probe -j"$(nproc)"

xvfb-run -a -s "-screen 0 1280x800x24" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb bash -c '
    probe=build/app/app/orbitula_probe
    "$probe" startup "$(date +%s%N)" >/dev/null 2>&1   # warm the file cache once
    for i in $(seq 15); do "$probe" startup "$(date +%s%N)" 2>/dev/null; done |
        awk "{ print \$5 }" | sort -n |
        awk "{ v[NR] = \$1 } END { printf \"start to first paint, 15 runs: min %s ms, median %s ms, max %s ms\n\", v[1], v[8], v[NR] }"
    "$probe" memory 2>/dev/null
    "$probe" autogen 20 2>/dev/null
    "$probe" lists 1000000 2>/dev/null
'
