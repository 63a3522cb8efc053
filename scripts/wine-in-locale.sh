#!/usr/bin/env bash
# Runs a Windows program under wine as on a Windows of another language, on the caller's test
# display: a wine prefix of its own for the locale (which it takes at its first start), and the
# locale generated into build-windows/locale if the system lacks it.
#   scripts/wine-in-locale.sh en_US program.exe [arguments]      (zh_TW, ...; UTF-8 each)
set -euo pipefail
wine_locale=$1
shift
wine_root=$(cd "$(dirname "$0")/.." && pwd)/build-windows
. "$(dirname "$0")/wine-env.sh"
export WINEPREFIX="$wine_root/wineprefix-$wine_locale"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine_start --keep-display
"$wine_loader" "$@"
