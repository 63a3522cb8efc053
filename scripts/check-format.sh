#!/usr/bin/env bash
# Fails when a source file is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format not installed; format check skipped"; exit 0; }
files=$(git ls-files '*.cpp' '*.h' '*.in')
bad=$(for f in $files; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done)
if [ -n "$bad" ]; then
    echo "Not formatted (run: clang-format -i FILES):"
    echo "$bad"
    exit 1
fi
