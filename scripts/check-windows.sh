#!/usr/bin/env bash
# Cross-compiles the toolkit-free libraries for Windows (MinGW-w64), warnings as errors, to keep
# the core portable. Needs: apt-get install g++-mingw-w64-x86-64-posix
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++) ||
    { echo "needs MinGW-w64: apt-get install g++-mingw-w64-x86-64-posix" >&2; exit 1; }
cmake -S . -B build-windows -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER="$compiler" \
    -DEDITOR_GUI=OFF -DEDITOR_BENCH=OFF -DEDITOR_FUZZ=OFF -DEDITOR_TESTS=OFF -DEDITOR_WERROR=ON >/dev/null
cmake --build build-windows -j"$(nproc)"
