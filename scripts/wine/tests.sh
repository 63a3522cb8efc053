#!/usr/bin/env bash
# Runs the Windows build's tests (core suites, fuzz corpus replays, the window) under wine, with
# an Xvfb display for the window; both are started here and ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/wine/env.sh
trap wine_stop EXIT
wine_start --display
skipped() {
    # ctest runs each Windows test program as one test, so the cases a program skipped (POSIX-only
    # ones) show only in the log: name them here, each with its reason.
    awk '/^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { n++; sub(/^\[  SKIPPED \] /, ""); sub(/ \([0-9]+ ms\)$/, "");
             lines = lines "  " $0 ": " reason "\n" }
         { reason = $0 }
         END { printf "%d cases skipped under wine%s\n%s", n, n ? ":" : "", lines }' \
        build-windows/Testing/Temporary/LastTest.log
}
cd build-windows
# Every suite, or those the caller names (ctest's options), once each.
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@" && status=0 || status=$?
cd .. && skipped
exit "$status"
