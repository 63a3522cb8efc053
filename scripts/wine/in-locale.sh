#!/usr/bin/env bash
# Runs a Windows program under wine as on a Windows of another language, on the caller's test
# display: a wine prefix of its own for the locale (which it takes at its first start), and the
# locale generated into build-windows/locale if the system lacks it. With --fonts, the host's
# fonts are fixed to one set, so that what the test sees does not hang on the fonts this machine
# happens to have: a fontconfig configuration of its own (the system's rules, only the set's font
# folders), and a prefix of its own for the locale and the set.
#   scripts/wine/in-locale.sh [--fonts SET] en_US program.exe [arguments]   (zh_TW, ...)
# SET: as scripts/common/font-set.sh names them (desktop, noto, wqy).
set -euo pipefail
font_set=
if [ "${1:-}" = --fonts ]; then
    font_set=$2
    shift 2
fi
wine_locale=$1
shift
wine_root=$(cd "$(dirname "$0")/../.." && pwd)/build-windows
prefix="$wine_root/wineprefix-$wine_locale"
if [ -n "$font_set" ]; then
    . "$(dirname "$0")/../common/font-set.sh"
    font_set_config "$font_set" "$wine_root/fontsets/$font_set"
    prefix="$prefix-$font_set"
fi
. "$(dirname "$0")/env.sh"
export WINEPREFIX="$prefix"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine_start --keep-display
"$wine_loader" "$@"
