#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orbitula need,
# skipping those already present; arguments name further packages. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config            # toolchain
    libgtest-dev libgmock-dev libbenchmark-dev  # tests and benchmarks
    libpng-dev                                  # orbitula-cli's PNG pictures
    nlohmann-json3-dev                           # session files: well kept, header-only, a parser whose
                                                 # callback rejects deep nesting before it is built
    qt6-base-dev libgl-dev                       # the window
    qt6-translations-l10n                        # Qt's own texts (menus, file dialog) in German
    xvfb xauth fonts-wine fonts-dejavu-extra     # headless window tests, screenshot, Tahoma metrics, bold face
    clang-14 libclang-rt-14-dev                  # sanitizers and libFuzzer
    dpkg-dev file appstream desktop-file-utils   # the Debian package and its checks
    "$@"                                         # what a caller needs besides (scripts/arm64.sh)
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    root=()
elif command -v sudo >/dev/null; then
    root=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and no root rights to install them" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]}" == *":arm64"* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${root[@]}" dpkg --add-architecture arm64
fi
"${root[@]}" apt-get update -qq
"${root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
