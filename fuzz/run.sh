#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
#
#   bash fuzz/run.sh [SECONDS [TARGET...]]
#
# SECONDS per target (default 60); TARGET is numtext, formula, script, roundtrip,
# session or softext (default all six). The seed is fixed (FUZZ_SEED, default 1) and every run starts from
# the committed seeds alone, so a run is repeatable as far as timing allows.
# Inputs found on the way go to BUILD/work/TARGET, failing inputs to
# BUILD/findings/, the output to BUILD/logs/TARGET.log, where BUILD is
# FUZZ_BUILD (default build/fuzz); the committed corpus is only read.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(numtext formula script roundtrip session softext)
seed="${FUZZ_SEED:-1}"
build="${FUZZ_BUILD:-build/fuzz}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DORBITULA_FUZZ=ON -DORBITULA_GUI=OFF -DORBITULA_TESTS=OFF -DORBITULA_BENCH=OFF \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/findings" "$build/logs"
status=0
for t in "${targets[@]}"; do
    # Formulas as long as the formula field holds (32767 code units behind the
    # separator), each within a second; scripts run up to a thousand passes per
    # "auto", so they get longer.
    case "$t" in
        numtext) limits=(-max_len=16384 -timeout=1) ;;
        formula) limits=(-max_len=32768 -timeout=1) ;;
        script)  limits=(-max_len=8192 -timeout=10) ;;
        roundtrip) limits=(-max_len=4096 -timeout=1) ;;
        session) limits=(-max_len=16384 -timeout=5) ;;
        softext) limits=(-max_len=400 -timeout=1) ;;
        *) echo "fuzz: unknown target $t" >&2; exit 2 ;;
    esac
    work="$build/work/$t"
    log="$build/logs/$t.log"
    rm -rf "$work"
    mkdir -p "$work"
    echo "== fuzz $t: ${seconds} s, seed $seed"
    dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    if "$build/fuzz/fuzz_$t" "$work" "fuzz/corpus/$t" "${dict[@]}" -seed="$seed" \
           -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
           -artifact_prefix="$build/findings/$t-" >"$log" 2>&1; then
        # The last status line carries the totals: executions, coverage, features.
        grep -E '^#[0-9]+' "$log" | tail -n 1
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
    else
        status=1
        echo "fuzz $t FAILED; the end of $log:" >&2
        tail -n 60 "$log" >&2
    fi
done
exit $status
