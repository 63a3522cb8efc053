#!/usr/bin/env bash
# Pictures of the lists as a player first sees them: the real Base save loaded, in the Qt window
# and in the Win32 window under wine, each at 96 and 192 dpi (Qt: scale 1 and 2). Each picture is
# the window's top left, the slot list and the item list's first entries, from the screen itself.
#   scripts/dev/list-shots.sh OUTDIR [QT_PROGRAM [WINDOWS_EXE]]
# The programs default to this tree's builds (build/program/Project1, build-windows/Project1.exe);
# older builds give the pictures of before a change. Needs ../shared/gamedata, and xdotool and
# ImageMagick's import (apt-get install xdotool imagemagick). Writes OUTDIR/{qt,win32}-{96,192}.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
qt=$(realpath "${2:-build/program/Project1}")
exe=$(realpath "${3:-build-windows/Project1.exe}")
mkdir -p "$out"
out=$(realpath "$out")

. scripts/dev/real-game.sh sg00.sav
trap finish EXIT
wine_start --display

# Waits for the program's window, lets the load and its paints finish, and keeps the top left
# of the window: width and height in 96-dpi pixels, times the scale.
shoot() { # file scale
    local window x y
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    sleep 4
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
    import -window root -crop "$((400 * $2))x$((230 * $2))+$x+$y" +repage "$1"
    echo "$1"
}

for scale in 1 2; do
    cp "$qt" "$game/Project1"
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$game/Project1" "$save" &
    running=$!
    shoot "$out/qt-$((96 * scale)).png" "$scale"
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=

    cp "$exe" "$game/Project1.exe"
    "$wine_loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale)) /f >/dev/null 2>&1
    "$wine_loader" "$game/Project1.exe" "$(winepath -w "$save")" >/dev/null 2>&1 &
    running=$!
    shoot "$out/win32-$((96 * scale)).png" "$scale"
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=
    wineserver -k 2>/dev/null || true
    wineserver -p
done
