#!/usr/bin/env bash
# Fails when a source file is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang-format >/dev/null; then
    # Under CI a missing formatter is a failure, never a silent pass.
    if [ -n "${CI:-}" ]; then
        echo "clang-format not installed (./build.sh deps installs it)" >&2
        exit 1
    fi
    echo "clang-format not installed; format check skipped"
    exit 0
fi
files=$(git ls-files '*.cpp' '*.h')
bad=$(for f in $files; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done)
if [ -n "$bad" ]; then
    echo "Not formatted (run: clang-format -i FILES):"
    echo "$bad"
    exit 1
fi
