#!/usr/bin/env bash
# The README's pictures: the real sg01 of Base loaded in the Qt window and in the Win32 window
# under wine, with the overview beside the controls. In each, slot 28 (a battered shield) is
# given 300 of its 414 hit points through the amount field with the keys alone, so that the mark,
# the 耐久 caption and the dimmed rows show; the edit is never saved.
#   scripts/dev/real-shots.sh [QT_PNG [WINDOWS_PNG]]   (docs/screenshot.png, docs/screenshot-windows.png)
# Needs ../shared/gamedata, both builds (build/program/Project1, build-windows/Project1.exe), and
# xdotool, ImageMagick's import and xwininfo (apt-get install xdotool imagemagick x11-utils).
set -euo pipefail
cd "$(dirname "$0")/../.."
qt_png=$(realpath -m "${1:-docs/screenshot.png}")
win_png=$(realpath -m "${2:-docs/screenshot-windows.png}")
. scripts/dev/real-game.sh sg01.sav
trap finish EXIT
wine_start --display

# Waits for the window and its load, gives slot 28 its hit points by the keys, and keeps the
# whole window.
shoot() { # file, the client area's left and top in the window
    local window x y width height
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    sleep 4
    xdotool windowfocus --sync "$window"
    xdotool type --delay 100 "28" # the slot list has the focus after a load
    sleep 1
    # The amount field, by its place: select its text and type the new one.
    xdotool mousemove --window "$window" $((680 + $2)) $((98 + $3)) click 1
    xdotool key End shift+Home
    xdotool type --delay 50 "300"
    xdotool key Return
    sleep 1
    xdotool mousemove --window "$window" 1100 60
    sleep 2
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
    width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
    height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    mkdir -p "$(dirname "$1")"
    import -window root -crop "${width}x${height}+$x+$y" +repage "$1"
    echo "$1"
}

cp build/program/Project1 "$game/Project1"
QT_QPA_PLATFORM=xcb "$game/Project1" "$save" &
running=$!
shoot "$qt_png" 0 0
kill "$running"
wait "$running" 2>/dev/null || true
running=

cp build-windows/Project1.exe "$game/Project1.exe"
"$wine_loader" "$game/Project1.exe" "$(winepath -w "$save")" >/dev/null 2>&1 &
running=$!
shoot "$win_png" 4 24 # wine draws the frame itself
kill "$running"
wait "$running" 2>/dev/null || true
running=
