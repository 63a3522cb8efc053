#!/usr/bin/env bash
# Builds the Windows exe and zip a second time, in a folder of their own from nothing, and fails
# unless both are the same bytes as those in build-windows/ (after ./build.sh windows or test).
set -euo pipefail
cd "$(dirname "$0")/.."
again=build-windows-again
rm -rf "$again"
cmake -S . -B "$again" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DEDITOR_WERROR=ON -DEDITOR_TESTS=OFF -DEDITOR_BENCH=OFF -DEDITOR_FUZZ=OFF >/dev/null
cmake --build "$again" --target Project1 -j"$(nproc)" >/dev/null # packs the zip too
status=0
for file in Project1.exe Project1-windows.zip; do
    first=$(sha256sum <build-windows/$file)
    second=$(sha256sum <"$again/$file")
    if [ "$first" = "$second" ]; then
        echo "reproducible: $file ${first%% *}"
    else
        echo "NOT reproducible: $file ${first%% *} against ${second%% *}" >&2
        status=1
    fi
done
rm -rf "$again"
exit $status
