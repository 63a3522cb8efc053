#!/usr/bin/env bash
# Starts the Windows build's Project1.exe under wine on the demo game folder, on the caller's
# display, with Chinese shown (a zh_CN.UTF-8 locale of our own and code page 936). Its wine
# prefix is its own, apart from the tests'. Edits to the demo save are kept between runs.
#   scripts/wine/demo.sh [--reset-demo]      (after ./build.sh windows; ./build.sh wine does both)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/wine/env.sh
export WINEPREFIX="$wine_root/wineprefix-demo"
game="$wine_root/demo-game"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine_start --user-display
# The save folder's name in the Windows the program sees: the dialog opens there.
reset=()
[ "${1:-}" = --reset-demo ] && reset=(--reset)
"$wine_loader" "$wine_root/demo/make_demo_game.exe" "$(winepath -w "$game")" "${reset[@]}" </dev/null
cp "$wine_root/Project1.exe" "$game/Project1.exe"
echo "Demo game folder: $game"
echo "Press 载入存档 and open sg00.sav (the dialog opens in Savegames\\Demo)"
cd "$game/Savegames/Demo"
"$wine_loader" "$game/Project1.exe"
