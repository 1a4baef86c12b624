#!/usr/bin/env bash
# Builds the browser edition (web/build.sh) and serves build/web on
# http://localhost:8080 (or the port in PORT) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash web/build.sh
port="${PORT:-8080}"
echo "== web: serving build/web on http://localhost:$port/ (Ctrl+C ends it)"
cd build/web
exec python3 -m http.server "$port" --bind 127.0.0.1
