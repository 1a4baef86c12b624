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
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Configured with the core's tests (web/test.sh builds and runs them under
# Node), so both share one build of the libraries; built here: the module.
emcmake cmake -S . -B build/wasm -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DORBITULA_GUI=OFF -DORBITULA_TESTS=ON -DORBITULA_BENCH=OFF -DORBITULA_PNG=OFF \
        -Dgtest_disable_pthreads=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
        -DNLOHMANN_JSON_INCLUDE_DIR="$PWD/build/wasm-include" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/wasm -j"$jobs" --target orbitula_wasm

echo "== web: the page"
(cd web && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; })
node web/build.mjs build/wasm/web build/web
