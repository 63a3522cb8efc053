#!/usr/bin/env bash
# Runs a Windows program under wine as on a Windows of another language: a wine prefix of its
# own, made under that locale (wine takes the system's language and code page from it at the
# first start), and the locale generated into build-windows/locale if the system lacks it.
#   scripts/wine-in-locale.sh en_US program.exe [arguments]      (zh_TW, ...; UTF-8 each)
set -euo pipefail
locale=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
root=${wine_root:-$here/build-windows}
export LOCPATH="$root/locale"
if [ ! -d "$LOCPATH/$locale.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null ||
        [ -d "$LOCPATH/$locale.UTF-8" ] || { echo "localedef $locale failed" >&2; exit 1; }
fi
{ export LANG=$locale.UTF-8 LC_ALL=$locale.UTF-8; } 2>/dev/null
export WINEPREFIX="$root/wineprefix-$locale" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export PATH="/usr/lib/wine:$PATH"
loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
"$loader" wineboot >/dev/null 2>&1 </dev/null || true
# No window manager on the test display: wine manages its windows itself (see wine-env.sh).
"$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
"$loader" "$@"
