#!/usr/bin/env bash
# orbitula-cli's manual page names the same options and commands as its --help.
# Usage: manual-options.sh ORBITULA_CLI MANUAL_PAGE
set -euo pipefail
cli=$1 page=$2
options() { grep -oE -- '--[a-z]+(-[a-z]+)*' | sort -u; }

status=0
if ! differences=$(diff <("$cli" --help | options) <(sed 's/\\-/-/g' "$page" | options)); then
    echo "options in --help (<) and in the manual page (>) differ:"
    echo "$differences"
    status=1
fi
for command in $("$cli" --help | sed -n 's/^  orbitula-cli \[--separator X\] \([a-z]*\).*/\1/p'); do
    grep -qE "^\.B[IR]? $command( |$)" "$page" || { echo "the manual page has no entry for $command"; status=1; }
done
exit $status
