#!/usr/bin/env bash
# Runs the Windows build's tests (core suites, fuzz corpus replays, the window) under wine, with
# an Xvfb display for the window; both are started here and ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine-env.sh
trap wine_stop EXIT
wine_start --display
(cd build-windows && ctest --output-on-failure -j"$(nproc)" "$@")
