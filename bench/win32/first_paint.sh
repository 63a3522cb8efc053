#!/usr/bin/env bash
# Medians of seven alternating runs of first_paint.exe under wine (Xvfb started here).
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/wine/env.sh
trap wine_stop EXIT
wine_start --display
exe=build-windows/bench/first_paint.exe
for i in $(seq 7); do
    wine64 "$exe" bare
    wine64 "$exe" editor
done | sort -k1,1 -k2,2n | awk '{ v[$1] = v[$1] " " $2; n[$1]++ }
    END { for (k in v) { split(substr(v[k], 2), a, " "); printf "%s: median %s ms of%s\n", k, a[int((n[k] + 1) / 2)], v[k] } }'
