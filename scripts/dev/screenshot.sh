#!/usr/bin/env bash
# Runs the editor under Xvfb on the demo game folder, loads its save as a user would (clicks the
# Load button, types the save's path into the file dialog), gives slot 3 another item, selects
# slot 5, rests the mouse on the changed slot 3 to show its tip, and saves a screenshot. The demo
# save is put back first, and the edit is never saved.
#   scripts/dev/screenshot.sh [OUTPUT.png]     (default docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-docs/screenshot.png}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done
cmake --build build --target Project1 make_demo_game >/dev/null
build/demo/make_demo_game build/demo-game --reset >/dev/null
game=$(pwd)/build/demo-game
cp build/program/Project1 "$game/Project1"
export DISPLAY=:91
Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $editor $xvfb 2>/dev/null || true' EXIT
sleep 1
QT_QPA_PLATFORM=xcb "$game/Project1" &
editor=$!
window=$(xdotool search --sync --name '^Form1$' | head -n 1)
sleep 1
# The Load button's centre, in client coordinates of the window.
xdotool mousemove --window "$window" 704 476 click 1
sleep 1
xdotool type --delay 20 "$game/Savegames/Demo/sg00.sav"
xdotool key Return
sleep 2
# Slot 3 in the slot list at the left, the sixth item, Modify, then slot 5.
xdotool mousemove --window "$window" 30 48 click 1
sleep 0.5
xdotool mousemove --window "$window" 150 89 click 1
sleep 0.5
xdotool mousemove --window "$window" 552 472 click 1
sleep 0.5
xdotool mousemove --window "$window" 30 74 click 1
sleep 0.5
xdotool mousemove --window "$window" 30 50
sleep 2
mkdir -p "$(dirname "$out")"
import -window root -crop 783x540+209+179 +repage "$out"
echo "screenshot: $out"
