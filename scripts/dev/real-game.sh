# Sourced by the scripts that take pictures of the real game: lays out a game folder of its own
# in $game (the real data, module Base, the real save $1 in Savegames/Base/, writable), sets $save
# to it, and sets up wine with a prefix apart from the tests'. The caller's trap calls finish.
data=../shared/gamedata
for tool in xdotool import xwininfo; do
    command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xdotool imagemagick x11-utils" >&2; exit 1; }
done
[ -d "$data/Modules/Base" ] || { echo "needs the game data in $data" >&2; exit 1; }

game=$(mktemp -d)
cp -r "$data/Data" "$game/"
mkdir -p "$game/Modules" "$game/Savegames/Base"
cp -r "$data/Modules/Base" "$game/Modules/"
cp "$data/Savegames/Base/$1" "$game/Savegames/Base/"
chmod u+w "$game/Savegames/Base/$1"
save=$game/Savegames/Base/$1

. scripts/wine/env.sh
export WINEPREFIX="$wine_root/wineprefix-shots"
running=
finish() {
    [ -z "$running" ] || kill "$running" 2>/dev/null || true
    wine_stop
    rm -rf "$game"
}
