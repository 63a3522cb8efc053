#!/usr/bin/env bash
# The Linux download on a system that has only what every desktop has: a minimal Debian 12 made
# with mmdebstrap (no Qt, no Chinese font), kept in build-linux/ so that a second run fetches
# nothing. The download is unpacked into a game folder there, every library it needs is looked
# up by the system's loader, and the editor is started on an X display of our own on a real save:
# once without its font (the look of boxes) and once as shipped, where its Chinese must look
# different, and an edit made with the mouse must save byte for byte with its .bak. Without the
# real game data beside the project, the demo game stands in for it.
#   scripts/download-test/linux-bundle-test.sh BUILD      (after ./build.sh linux; BUILD: a build with the tests)
set -euo pipefail
cd "$(dirname "$0")/../.."
tests_build=$(readlink -f "$1")
driver=$tests_build/tests/bundle/bundle_driver
build=$(pwd)/build-linux
name=Project1-linux-x86_64
gamedata=${EDITOR_GAMEDATA_DIR:-$(pwd)/../shared/gamedata}
packages=libgl1,libopengl0,libegl1,libx11-6,libx11-xcb1,libxcb1,libfontconfig1,libfreetype6,libharfbuzz0b,libglib2.0-0,libdbus-1-3,zlib1g,fonts-dejavu-core
cache=$build/minimal-root-$(echo "bookworm $packages" | sha256sum | cut -c1-12).tar
root=$build/minimal-root

(cd "$build" && sha256sum --quiet -c "$name.tar.xz.sha256")

if [ ! -f "$cache" ]; then
    echo "Making a minimal Debian 12 in $cache (once)"
    # As a normal user mmdebstrap works in a user namespace of its own.
    if ! mmdebstrap --quiet --format=tar --variant=minbase --include="$packages" bookworm "$cache.tmp"; then
        rm -f "$cache.tmp"
        if [ "$(id -u)" -ne 0 ]; then
            echo "SKIPPED: mmdebstrap could not make a root as this user (it needs user namespaces and an entry in /etc/subuid)"
            exit 0
        fi
        exit 1
    fi
    mv "$cache.tmp" "$cache"
fi

work=$(mktemp -d)
. scripts/common/xvfb.sh
editor_pid=
finish() {
    [ -z "$editor_pid" ] || kill -KILL "$editor_pid" 2>/dev/null || true
    xvfb_stop
    wait 2>/dev/null || true
    [ ! -d "$root" ] || { chmod -R u+w "$root" && rm -rf "$root"; }
    rm -rf "$work"
}
trap finish EXIT

[ ! -d "$root" ] || { chmod -R u+w "$root" && rm -rf "$root"; }
mkdir -p "$root"
tar -xf "$cache" -C "$root" --no-same-owner --exclude='./dev/*'
# A game folder as a player has it, with the download unpacked into it.
game=$root/game
if [ -f "$gamedata/Savegames/Base/sg00.sav" ]; then
    module=Base
    mkdir -p "$game/Data" "$game/Modules" "$game/Savegames/$module"
    cp -r "$gamedata/Data/." "$game/Data/"
    cp -r "$gamedata/Modules/$module" "$game/Modules/"
    cp "$gamedata/Savegames/$module/sg00.sav" "$game/Savegames/$module/"
else
    echo "No real game data in $gamedata: the demo game instead"
    module=Demo
    "$tests_build/demo/make_demo_game" "$game" >/dev/null
fi
save=Savegames/$module/sg00.sav
tar -xf "$build/$name.tar.xz" -C "$work"
cp -a "$work/$name/." "$game/"

in_root() { # command...: in the minimal root, with a /proc and /dev of its own; in a subshell
    # only, which it replaces, so that a background job's pid is unshare's
    exec unshare --map-root-user --mount --pid --fork --kill-child sh -c '
        root=$1; shift
        PATH=$PATH:/usr/sbin:/sbin # chroot, which a normal user'"'"'s PATH leaves out
        mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
            exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 \
                DISPLAY="$DISPLAY" "$@"' sh "$root" "$@"
}

echo "Libraries the download needs that the minimal system lacks:"
missing=$(in_root /bin/bash -c 'cd /game && for file in Project1 $(find Project1-runtime -name "*.so*"); do
    ldd "$file" | sed -n "s|^\t*\([^ ]*\) => not found|\1 (needed by $file)|p"; done' | sort -u)
if [ -n "$missing" ]; then
    echo "$missing" >&2
    exit 1
fi
echo "  none"

# -noreset: the server would reset as the first editor leaves, and refuse the next one meanwhile.
xvfb_start -noreset

start_editor() { # log
    in_root /game/Project1 "/game/$save" >"$1" 2>&1 &
    editor_pid=$!
}
stop_editor() {
    # The editor is the first process of its namespace, which no catchable signal ends;
    # unshare kills it once unshare itself is killed.
    kill -KILL "$editor_pid" 2>/dev/null || true
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=
}
show_log() { # log, what failed
    echo "$2; the editor wrote:" >&2
    sed 's/^/  /' "$1" >&2
    exit 1
}

cp "$game/$save" "$work/before-edit.sav"
echo "The editor without its font"
mv "$game/Project1-runtime/fonts" "$game/Project1-runtime/fonts.hidden"
start_editor "$work/without-font.log"
"$driver" look "$work/without-font.pixels" || show_log "$work/without-font.log" "The editor without its font did not load"
stop_editor
mv "$game/Project1-runtime/fonts.hidden" "$game/Project1-runtime/fonts"

echo "The editor as downloaded"
start_editor "$work/editor.log"
"$driver" edit "$game/$save" "$work/before-edit.sav" "$work/without-font.pixels" ||
    show_log "$work/editor.log" "The downloaded editor failed"
stop_editor
echo "The Linux download passed in a minimal Debian 12"
