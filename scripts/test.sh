#!/usr/bin/env bash
# Builds Orbitula and runs every test, installing what it needs. Needs no display:
# the window tests run on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

echo "== build and test (release)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

# The core, the CLI and their tests once more under AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer. Every report aborts its process, so
# no exit status that a test expects (a CLI run that exits 1, say) can hide it;
# AddressSanitizer's reports also land in build/sanitize/reports.
echo "== build and test (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer)"
san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORBITULA_GUI=OFF -DORBITULA_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/sanitize -j"$jobs"
reports="$PWD/build/sanitize/reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:log_path=$reports/asan" \
LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-core.supp:print_suppressions=0" \
UBSAN_OPTIONS="abort_on_error=1:print_stacktrace=1" \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs" || status=$?
if compgen -G "$reports/*" >/dev/null; then
    echo "sanitizer reports:" >&2
    cat "$reports"/* >&2
    status=1
fi
[ "$status" -eq 0 ] || exit "$status"

# The escape engine's tests once more under ThreadSanitizer: its renderer is
# the one part of the program with threads. Only that test program, to keep
# the command short.
echo "== build and test the escape engine (ThreadSanitizer)"
tsan="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORBITULA_GUI=OFF -DORBITULA_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan" \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/tsan -j"$jobs" --target escape_tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" build/tsan/tests/escape_tests --gtest_brief=1

# The window tests again, in the release build with LeakSanitizer preloaded: a
# block that nothing points to any more when the test program (or the program
# it starts) exits fails the run. The check runs at the normal end of a process.
echo "== leak check of the window tests (LeakSanitizer)"
suppressions="$PWD/fuzz/lsan-gui.supp"
(cd build/release/tests &&
 export LD_PRELOAD="$(g++ -print-file-name=liblsan.so)" \
        LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0:fast_unwind_on_malloc=0" &&
 for t in gui_tests list_actions_tests pictures_gui_tests session_window_tests sequence_view_tests \
          export_dialog_tests picture_colours_tests; do
     ./"$t" -silent || exit 1
 done)

echo "== fuzz (libFuzzer, one minute per target)"
bash fuzz/run.sh 60

# The browser edition: its module, the CLI's tests against the Node companion,
# the core's tests in WebAssembly, the page in Chromium.
echo "== web (WebAssembly, Node.js, Chromium)"
bash web/test.sh

# The core, the CLI and their tests for arm64 under qemu, and every CLI
# script's output there against this build's, byte for byte.
echo "== arm64 (cross build, tests under qemu)"
bash scripts/arm64.sh
