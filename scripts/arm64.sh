#!/usr/bin/env bash
# The core's and the CLI's tests built for arm64 (software extended type) and
# run under qemu's user emulation; then every CLI test script through the arm64
# and the x86-64 orbitula-cli, whose outputs must agree byte for byte.
# Installs what it needs (the cross compiler, qemu, the arm64 libraries) and
# uses the native CLI in build/release (built here if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh g++-aarch64-linux-gnu qemu-user-static libpng-dev:arm64 zlib1g-dev:arm64
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
jobs="$(nproc)"
emulator=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)

echo "== arm64: build"
# Linked statically: under qemu's user emulation a dynamically linked arm64
# program hangs in its first pthread_create (a two-line std::thread program
# does too), a static one does not.
lib=/usr/lib/aarch64-linux-gnu
cmake -S . -B build/arm64 -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
      -DCMAKE_EXE_LINKER_FLAGS="-static" \
      -DPNG_LIBRARY="$lib/libpng16.a" -DPNG_LIBRARY_RELEASE="$lib/libpng16.a" \
      -DZLIB_LIBRARY="$lib/libz.a" -DZLIB_LIBRARY_RELEASE="$lib/libz.a" \
      -DORBITULA_GUI=OFF -DORBITULA_BENCH=OFF -DORBITULA_FUZZ=OFF \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/arm64 -j"$jobs"

echo "== arm64: tests under qemu"
# Without the system locale test: the static program does not read the
# locales the test builds with the host's localedef.
ctest --test-dir build/arm64 --output-on-failure --timeout 300 -j"$jobs" -E 'SystemDecimalSeparator'

echo "== arm64: the CLI scripts, byte for byte against x86-64"
[ -x build/release/cli/orbitula-cli ] || {
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/release -j"$jobs" --target orbitula-cli
}
status=0
count=0
for script in tests/cli/*.script; do
    separator=","
    first="$(head -n 1 "$script")"
    [[ "$first" == "# separator: "* ]] && separator="${first:13:1}"
    args=(--separator "$separator" script "$script")
    native="$(build/release/cli/orbitula-cli "${args[@]}" 2>&1; echo "exit $?")"
    arm="$("${emulator[@]}" build/arm64/cli/orbitula-cli "${args[@]}" 2>&1; echo "exit $?")"
    if [ "$native" != "$arm" ]; then
        echo "arm64 and x86-64 differ on $script:" >&2
        diff <(printf '%s\n' "$native") <(printf '%s\n' "$arm") >&2 || true
        status=1
    fi
    count=$((count + 1))
done
echo "$count scripts compared"
exit "$status"
