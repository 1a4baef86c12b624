#!/usr/bin/env bash
# The browser edition's tests: the CLI's own tests against orbitula-cli on
# Node.js (the WebAssembly module must print the native program's bytes),
# the core's tests compiled to WebAssembly and run under Node, the page's
# types and its own logic (no module, no browser), and the page in Debian's
# Chromium (headless) with Playwright. Builds what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
# npm only where no npm is there (Node.js from elsewhere brings its own).
node_packages=(nodejs)
command -v npm >/dev/null || node_packages+=(npm)
bash scripts/setup-debian.sh emscripten node-acorn "${node_packages[@]}" chromium
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

bash web/build.sh

# The page's own code first: its types and its logic take seconds, the rest minutes.
echo "== web: the page's types (tsc, strict)"
web/node_modules/.bin/tsc --noEmit -p web
echo "== web: the page's own logic under node --test"
node web/unit.mjs

echo "== web: the CLI's tests against orbitula-cli on Node.js"
# The release build of the test command, with this one test program more.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORBITULA_WEB_CLI="$PWD/web/orbitula-cli.mjs" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/release -j"$jobs" --target cli_node_tests
build/release/tests/cli_node_tests --gtest_brief=1

echo "== web: the core's tests in WebAssembly under Node.js"
cmake --build build/wasm -j"$jobs"
# Left out: the system locale (the module has none; the page passes the
# browser's separator on) and the tiled renderer, whose workers are threads
# (the page renders in Web Workers, each row as the strips do).
ctest --test-dir build/wasm --output-on-failure -j"$jobs" \
      -E 'SystemDecimalSeparator|EscapeRenderer\.|Period\.OutcomesAreTheEnginesPixelForPixel'

echo "== web: the page in Chromium"
(cd web && node --test tests/*.test.mjs)
