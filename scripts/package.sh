#!/usr/bin/env bash
# Builds the Debian package build/package/orbitula_<version>_amd64.deb: a release
# build with Debian's hardening flags, packed by CPack from the install rules.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all   # bindnow too, as most Debian packages build
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/package -j"$(nproc)"
(cd build/package && cpack -G DEB)
