#!/usr/bin/env bash
# Runs the Windows build's tests (core suites, fuzz corpus replays, the window) under wine, with
# an Xvfb display for the window; both are started here and ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine-env.sh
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
if [ $# -gt 0 ]; then
    # The tests the caller names, once each.
    ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@" && status=0 || status=$?
    cd .. && skipped
    exit "$status"
fi
# Every suite runs once. The fuzz corpus replays alone get a second run, and both show in the
# log: once in a clean clone, a replay under wine ended at its start with no output (wine's start
# of a new process, before any of our code ran) and passed on every run after.
ctest --output-on-failure --no-tests=error -j"$(nproc)" -E '_corpus$' && status=0 || status=$?
(cd .. && skipped)
ctest --output-on-failure --no-tests=error -j"$(nproc)" --repeat until-pass:2 -R '_corpus$' || status=$?
exit "$status"
