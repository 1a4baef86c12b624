#!/usr/bin/env bash
# What the WebAssembly module costs against the desktop's own build: the same
# orbitula-cli commands, native and on Node.js, each timed over a few runs
# (the smallest CPU time counts). Needs build/release/cli/orbitula-cli and
# build/web (web/build.sh). Prints one line per command with the ratio.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=(build/release/cli/orbitula-cli)
node=(node web/orbitula-cli.mjs)
runs="${RUNS:-3}"

cpu_seconds() {  # the smallest user+system time of $runs runs of "$@"
    local best=""
    for _ in $(seq "$runs"); do
        local t
        t="$( { TIMEFORMAT='%U %S'; time "$@" >/dev/null 2>/dev/null; } 2>&1 | tail -1 | awk '{print $1 + $2}')"
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best="$t"; fi
    done
    echo "$best"
}

compare() {  # label, then the orbitula-cli arguments
    local label="$1"
    shift
    local a b
    a="$(cpu_seconds "${native[@]}" "$@")"
    b="$(cpu_seconds "${node[@]}" "$@")"
    awk -v l="$label" -v a="$a" -v b="$b" 'BEGIN{printf "%-44s native %6.2f s   node %6.2f s   ratio %5.1f\n", l, a, b, b / a}'
}

echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
compare "node start (orbitula-cli --version)" --version
compare "c-plane 400x400 nmax 1000, one thread" --separator . picture --size 400x400 --nmax 1000 --threads 1 --format pgm
compare "z^2+c, 200000 transfers (sequence)" --separator . sequence --formula "z^2+c" --c 0.25 0 --steps 200000 --format json
