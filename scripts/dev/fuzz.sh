#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer (clang, AddressSanitizer and UndefinedBehaviorSanitizer):
#   scripts/dev/fuzz.sh TARGET SECONDS      e.g. scripts/dev/fuzz.sh fuzz_name_table 600
# New inputs grow a working corpus in build-fuzz/corpus/TARGET; a crash is written to
# fuzz/findings/ and should become a fixed bug plus a seed in fuzz/corpus/TARGET.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=${1:?target}
seconds=${2:-60}
command -v clang++ >/dev/null || { echo "needs clang: apt-get install clang" >&2; exit 1; }
# Configured each time: a folder configured without the fuzz targets would not have them.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DEDITOR_GUI=OFF -DEDITOR_BENCH=OFF -DEDITOR_SANITIZE=ON -DEDITOR_FUZZ=ON \
    -DEDITOR_LIBFUZZER=ON >/dev/null
cmake --build build-fuzz --target "$target" -j"$(nproc)" >/dev/null
mkdir -p "build-fuzz/corpus/$target" fuzz/findings
"build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=fuzz/findings/ "build-fuzz/corpus/$target" "fuzz/corpus/$target"
