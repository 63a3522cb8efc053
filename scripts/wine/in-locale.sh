#!/usr/bin/env bash
# Runs a Windows program under wine as on a Windows of another language, on the caller's test
# display: a wine prefix of its own for the locale (which it takes at its first start), and the
# locale generated into build-windows/locale if the system lacks it. With --fonts, the host's
# fonts are fixed to one set, so that what the test sees does not hang on the fonts this machine
# happens to have: a fontconfig configuration of its own (the system's rules, only the set's font
# folders), and a prefix of its own for the locale and the set.
#   scripts/wine/in-locale.sh [--fonts SET] en_US program.exe [arguments]   (zh_TW, ...)
# SET: desktop   Noto Sans CJK, Droid Sans Fallback and DejaVu, as a desktop with ghostscript has
#      noto      Noto Sans CJK alone
#      wqy       WenQuanYi Micro Hei and DejaVu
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
    case "$font_set" in
    desktop) folders=(opentype/noto truetype/droid truetype/dejavu) ;;
    noto) folders=(opentype/noto) ;;
    wqy) folders=(truetype/wqy truetype/dejavu) ;;
    *) echo "unknown font set: $font_set" >&2; exit 2 ;;
    esac
    config="$wine_root/fontsets/$font_set"
    mkdir -p "$config/cache"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        for folder in "${folders[@]}"; do
            [ -d "/usr/share/fonts/$folder" ] || { echo "missing fonts: /usr/share/fonts/$folder (./build.sh deps)" >&2; exit 1; }
            echo "  <dir>/usr/share/fonts/$folder</dir>"
        done
        echo "  <cachedir>$config/cache</cachedir>"
        echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
        echo '</fontconfig>'
    } >"$config/fonts.conf"
    export FONTCONFIG_FILE="$config/fonts.conf"
    prefix="$prefix-$font_set"
fi
. "$(dirname "$0")/env.sh"
export WINEPREFIX="$prefix"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine_start --keep-display
"$wine_loader" "$@"
