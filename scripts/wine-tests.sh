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
# ctest runs each Windows test program as one test, so the cases a program skipped (POSIX-only
# ones) show only in the log: name them here, each with its reason.
awk '/^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { n++; sub(/^\[  SKIPPED \] /, ""); sub(/ \([0-9]+ ms\)$/, "");
         lines = lines "  " $0 ": " reason "\n" }
     { reason = $0 }
     END { printf "%d cases skipped under wine%s\n%s", n, n ? ":" : "", lines }' \
    build-windows/Testing/Temporary/LastTest.log
