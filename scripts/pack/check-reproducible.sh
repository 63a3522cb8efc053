#!/usr/bin/env bash
# Builds the downloads a second time, in folders of their own from nothing, and fails unless
# they are the same bytes as the first builds: the Windows exe and zip in build-windows/ (after
# ./build.sh windows or test), the Linux tarball in build-linux/ (after ./build.sh linux or test).
set -euo pipefail
cd "$(dirname "$0")/../.."
status=0
compare() { # first folder, second folder, file...
    local first_folder=$1 second_folder=$2 file first second
    shift 2
    for file in "$@"; do
        first=$(sha256sum <"$first_folder/$file")
        second=$(sha256sum <"$second_folder/$file")
        if [ "$first" = "$second" ]; then
            echo "reproducible: $file ${first%% *}"
        else
            echo "NOT reproducible: $file ${first%% *} against ${second%% *}" >&2
            status=1
        fi
    done
}

again=build-windows-again
rm -rf "$again"
cmake -S . -B "$again" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DEDITOR_WERROR=ON -DEDITOR_TESTS=OFF -DEDITOR_BENCH=OFF -DEDITOR_FUZZ=OFF >/dev/null
cmake --build "$again" --target Project1 -j"$(nproc)" >/dev/null # packs the zip too
compare build-windows "$again" Project1.exe Project1-windows.zip Project1-windows.zip.sha256
rm -rf "$again"

again=build-linux-again
rm -rf "$again"
./build.sh linux "$again" >/dev/null
compare build-linux "$again" Project1-linux-x86_64.tar.xz Project1-linux-x86_64.tar.xz.sha256
rm -rf "$again"
exit $status
