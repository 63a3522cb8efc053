# Sourced by the scripts that run Windows programs under wine. Sets up, inside build-windows/:
# a wine prefix, a zh_CN.UTF-8 locale (wine takes its code page 936 and CJK fonts from it), and a
# persistent wineserver, so that each program does not pay wine's start-up again.
# Defines wine_start and wine_stop; wine_stop also ends the Xvfb that wine_start started.
wine_root=${wine_root:-$(pwd)/build-windows}
wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
export PATH="/usr/lib/wine:$PATH"
export WINEPREFIX="$wine_root/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installers on first start
export LOCPATH="$wine_root/locale"
. "$(dirname "${BASH_SOURCE[0]}")/../common/xvfb.sh"

# The Windows language and code page come from the locale (zh_CN: code page 936), which a prefix
# takes at its first start.
wine_locale=${wine_locale:-zh_CN}

wine_start() { # [--display | --keep-display | --user-display]
    # --display: an Xvfb of our own; --keep-display: the caller's test display; --user-display:
    # the caller's desktop, its window manager managing wine's windows; none: no display.
    if [ ! -d "$LOCPATH/$wine_locale.UTF-8" ]; then
        mkdir -p "$LOCPATH"
        localedef -i "$wine_locale" -f UTF-8 "$LOCPATH/$wine_locale.UTF-8" 2>/dev/null ||
            [ -d "$LOCPATH/$wine_locale.UTF-8" ] || { echo "localedef failed: install the locales package" >&2; return 1; }
    fi
    # The shell itself cannot take a locale from LOCPATH and would warn of it; wine can.
    { export LANG=$wine_locale.UTF-8 LC_ALL=$wine_locale.UTF-8; } 2>/dev/null
    case "${1:-}" in
    --display) xvfb_start || return 1 ;;
    --keep-display | --user-display) ;;
    *) unset DISPLAY ;;
    esac
    mkdir -p "$WINEPREFIX"
    wineserver -p
    # Starts wine's services now, detached from the caller's output: a service started by a test
    # would hold the test's output pipe open after the test ends. A first start that is cut short
    # (a loaded machine) leaves a prefix without its system: made again once, then refused.
    local attempt
    for attempt in 1 2; do
        "$wine_loader" wineboot >/dev/null 2>&1 </dev/null || true
        [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] && break
        wineserver -k 2>/dev/null || true
        [ "$attempt" = 2 ] && { echo "wine could not make its prefix in $WINEPREFIX" >&2; return 1; }
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineserver -p
    done
    [ "${1:-}" = --user-display ] && return 0
    # Xvfb has no window manager: wine then waits two seconds for one whenever a window goes,
    # unless it manages its windows itself.
    "$wine_loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null || true
}

wine_stop() {
    wineserver -k 2>/dev/null || true
    xvfb_stop
}
