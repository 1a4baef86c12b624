#!/usr/bin/env bash
# Builds the browser edition into build/web: the WebAssembly module (Debian's
# emscripten) and the page (TypeScript bundled with esbuild). Installs what it
# needs. The folder is plain static files: any web server serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
# npm only where no npm is there (Node.js from elsewhere brings its own).
node_packages=(nodejs)
command -v npm >/dev/null || node_packages+=(npm)
bash scripts/setup-debian.sh emscripten node-acorn "${node_packages[@]}"
# Debian's emscripten finds acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

echo "== web: the WebAssembly module"
# nlohmann's header without the rest of the host's /usr/include.
mkdir -p build/wasm-include
ln -sfn /usr/include/nlohmann build/wasm-include/nlohmann
emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DORBITULA_GUI=OFF -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF -DORBITULA_PNG=OFF \
        -DNLOHMANN_JSON_INCLUDE_DIR="$PWD/build/wasm-include" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/wasm -j"$jobs"

echo "== web: the page"
(cd web && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; })
node web/build.mjs build/wasm/web build/web
