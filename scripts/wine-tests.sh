#!/usr/bin/env bash
# Runs the Windows build's tests (core suites, fuzz corpus replays, the window) under wine, with
# an Xvfb display for the window; both are started here and ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine-env.sh
trap wine_stop EXIT
wine_start --display
# A test that fails is run once more, and both runs show in the log: once in a clean clone, a
# fuzz replay under wine ended at start with no output and passed on every run after.
(cd build-windows && ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@")
