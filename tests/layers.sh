#!/usr/bin/env bash
# Every folder includes only from its own floor and the floors below it, and
# nothing below qtkit/ includes Qt.
# Usage: layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"
floors=(runtime complex parser workbench session escape view cli web qtkit pictures window app)

floor_of() {
    local i
    for i in "${!floors[@]}"; do [ "${floors[$i]}" = "$1" ] && { echo "$i"; return; }; done
    echo -1
}

status=0
for folder in "${floors[@]}"; do
    own=$(floor_of "$folder")
    while IFS=: read -r file _ target; do
        used=$(floor_of "${target%%/*}")
        if [ "$used" -gt "$own" ]; then
            echo "$file includes $target from a higher floor"
            status=1
        fi
    done < <(grep -HnoE '^#include "[a-z]+/[A-Za-z0-9_]+\.h"' "$folder"/*.h "$folder"/*.cpp 2>/dev/null |
             sed -E 's/#include "(.*)"/\1/')
    if [ "$own" -lt "$(floor_of qtkit)" ]; then
        if grep -lE '^#include <Q' "$folder"/*.h "$folder"/*.cpp 2>/dev/null; then
            echo "($folder is below the Qt floors but includes Qt)"
            status=1
        fi
    fi
done
exit $status
