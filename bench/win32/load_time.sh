#!/usr/bin/env bash
# The Win32 window's loads under wine (Xvfb started here), as load_bench times the Qt one: the
# real module Large from the game data, then synthetic modules of 20,000, 100,000 and 620,000
# items, on the saves load_bench loads.
#   bench/win32/load_time.sh [ROUNDS]      (after ./build.sh windows with EDITOR_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-1}
. scripts/wine/env.sh
trap wine_stop EXIT
wine_start --display
exe=build-windows/bench/load_time.exe
for _ in $(seq "$rounds"); do
    for which in large 20000 100000 620000; do
        "$wine_loader" "$exe" "$which"
    done
done
