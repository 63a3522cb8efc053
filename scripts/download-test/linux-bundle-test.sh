#!/usr/bin/env bash
# The Linux download on a system that has only what every desktop has: a minimal Debian 12 made
# with mmdebstrap (no Qt, no Chinese font), kept in build-linux/ so that a second run fetches
# nothing. The download's files may need no newer C and C++ library than its floor, and carry
# the licence texts. It is unpacked into a game folder there, every library it needs is looked
# up by the system's loader, and the editor is started on an X display of our own on a real save:
# once without its font (the look of boxes) and once as shipped, where its Chinese must look
# different, and an edit made with the mouse must save byte for byte with its .bak; then again
# with the player's environment pointing at another Qt's plugins and libraries, and with an input
# method over D-Bus where the machine has no id. Without X it must say so in one line, and in a
# minimal Debian 11, below its glibc floor, too. Without the real game data beside the project,
# the demo game stands in for it.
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
# Debian 13 renamed GLib's library package in its 64-bit time move.
new_packages=${packages/libglib2.0-0/libglib2.0-0t64}
new_cache=$build/minimal-root-$(echo "trixie $new_packages" | sha256sum | cut -c1-12).tar
old_cache=$build/minimal-root-bullseye.tar
root=$build/minimal-root

(cd "$build" && sha256sum --quiet -c "$name.tar.xz.sha256")

make_root() { # suite, tar, [packages]
    [ -f "$2" ] && return 0
    echo "Making a minimal Debian $1 in $2 (once)"
    # As a normal user mmdebstrap works in a user namespace of its own.
    if ! mmdebstrap --quiet --format=tar --variant=minbase ${3:+--include="$3"} "$1" "$2.tmp"; then
        rm -f "$2.tmp"
        if [ "$(id -u)" -ne 0 ]; then
            echo "SKIPPED: mmdebstrap could not make a root as this user (it needs user namespaces and an entry in /etc/subuid)"
            exit 0
        fi
        exit 1
    fi
    mv "$2.tmp" "$2"
}
make_root bookworm "$cache" "$packages"
make_root trixie "$new_cache" "$new_packages"
make_root bullseye "$old_cache"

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

game=$root/game
tar -xf "$build/$name.tar.xz" -C "$work"
download=$work/$name
unpack_root() { # cache: a minimal root from it, with a game folder as a player has it, the
    # download unpacked into it
    [ ! -d "$root" ] || { chmod -R u+w "$root" && rm -rf "$root"; }
    mkdir -p "$root"
    tar -xf "$1" -C "$root" --no-same-owner --exclude='./dev/*'
    if [ -f "$gamedata/Savegames/Base/sg00.sav" ]; then
        module=Base
        mkdir -p "$game/Data" "$game/Modules" "$game/Savegames/$module"
        cp -r "$gamedata/Data/." "$game/Data/"
        cp -r "$gamedata/Modules/$module" "$game/Modules/"
        cp "$gamedata/Savegames/$module/sg00.sav" "$game/Savegames/$module/"
    else
        module=Demo
        "$tests_build/demo/make_demo_game" "$game" >/dev/null
    fi
    # The player's own copy: the fixtures may be read-only (CI's are), and cp keeps their bits.
    chmod -R u+w "$game"
    save=Savegames/$module/sg00.sav
    cp -a "$download/." "$game/"
}
[ -f "$gamedata/Savegames/Base/sg00.sav" ] || echo "No real game data in $gamedata: the demo game instead"
unpack_root "$cache"

echo "The newest C and C++ library versions the download needs:"
newest() { # prefix: the newest version of it that any file of the download needs
    find "$download" -type f | while read -r file; do
        { objdump -T "$file" 2>/dev/null || true; } | { grep -o "($1_[0-9.]*)" || true; }
    done | tr -d '()' | sed "s/^$1_//" | sort -uV | tail -n 1
}
floor_failed=
for floor in GLIBC:2.35 GLIBCXX:3.4.30 CXXABI:1.3.13; do
    symbol=${floor%%:*} most=${floor#*:}
    needed=$(newest "$symbol")
    echo "  $symbol $needed (at most $most)"
    if [ "$(printf '%s\n%s\n' "$needed" "$most" | sort -V | tail -n 1)" != "$most" ]; then
        echo "The download needs ${symbol}_$needed, above its floor ${symbol}_$most" >&2
        floor_failed=1
    fi
done
[ -z "$floor_failed" ] || exit 1
for text in LGPL-3 LGPL-2.1 GPL-2 GPL-3 Apache-2.0; do
    [ -s "$download/Project1-runtime/licences/common-licenses/$text" ] ||
        { echo "The download lacks the licence text $text" >&2; exit 1; }
done
grep -q "Qt 6\.[0-9.]* .*GNU Lesser General Public" "$download/Project1-runtime/licences/README" ||
    { echo "The download's licences/README does not name Qt's version and licence" >&2; exit 1; }
echo "  and the licence texts LGPL-3, LGPL-2.1, GPL-2, GPL-3, Apache-2.0, with Qt's note"
# Every file the tarball carries is the editor's own or is listed with the package whose licence
# it is under, and whose source is named.
licences=$download/Project1-runtime/licences
unlisted=$(cd "$download" && find . -type f ! -path ./Project1-runtime/licences/\* | sed 's|^\./||' |
    grep -vxE 'README.txt|Project1-runtime/Project1|Project1-runtime/system-libraries' |
    while read -r file; do
        package=$(awk -v file="$file" '$1 == file { print $2 }' "$licences/FILES")
        if [ -z "$package" ] || [ ! -s "$licences/$package" ] ||
            ! grep -q "^$package: source package " "$licences/SOURCES"; then
            echo "$file"
        fi
    done)
[ -z "$unlisted" ] || { echo "Files of the download without their licence or source:" >&2; echo "$unlisted" >&2; exit 1; }
for file in Project1-start/Start.cpp Project1-start/RELINK libc6-dev common-licenses/LGPL-2.1; do
    [ -s "$licences/$file" ] || { echo "The download lacks licences/$file, which the start's glibc asks for" >&2; exit 1; }
done
grep -q "Project1-runtime" "$download/README.txt" ||
    { echo "The download's README.txt does not say where its two entries go" >&2; exit 1; }
echo "  every file with its licence and source, the start's own source, and a readme"

in_root() { # command...: in the minimal root, with a /proc and /dev of its own; in a subshell
    # only, which it replaces, so that a background job's pid is unshare's
    exec unshare --map-root-user --mount --pid --fork --kill-child sh -c '
        root=$1; shift
        PATH=$PATH:/usr/sbin:/sbin # chroot, which a normal user'"'"'s PATH leaves out
        mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || exit 1
        # --static: a static program started as it is, where the root has no loader for env.
        [ "$1" != --static ] || { shift; exec chroot "$root" "$@"; }
        exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 \
            DISPLAY="$DISPLAY" "$@"' sh "$root" "$@"
}

echo "Libraries the download needs that the minimal system lacks:"
missing=$(in_root /bin/bash -c 'cd /game && for file in Project1-runtime/Project1 $(find Project1-runtime -name "*.so*"); do
    ldd "$file" | sed -n "s|^\t*\([^ ]*\) => not found|\1 (needed by $file)|p"; done' | sort -u)
if [ -n "$missing" ]; then
    echo "$missing" >&2
    exit 1
fi
echo "  none"

# -noreset: the server would reset as the first editor leaves, and refuse the next one meanwhile.
xvfb_start -noreset

start_editor() { # log [NAME=value...]: the editor, in an environment of those
    local log=$1
    shift
    in_root "$@" /game/Project1 "/game/$save" >"$log" 2>&1 &
    editor_pid=$!
}
stop_editor() {
    # The editor is the first process of its namespace, which no catchable signal ends;
    # unshare kills it once unshare itself is killed.
    kill -KILL "$editor_pid" 2>/dev/null || true
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=
    "$driver" gone # the X server may show its window a moment longer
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

edit_in() { # what, log, [NAME=value...]: an edit made in the editor so started, from the save
    # as it was
    local what=$1 log=$2
    shift 2
    echo "The editor $what"
    cp "$work/before-edit.sav" "$game/$save"
    rm -f "$game/$save.bak"
    start_editor "$log" "$@"
    "$driver" edit "$game/$save" "$work/before-edit.sav" "$work/without-font.pixels" ||
        show_log "$log" "The editor $what failed"
    stop_editor
}
edit_in "as downloaded" "$work/editor.log"

# Another Qt's plugins, which cannot load here (one needs a library no system has), and another
# Qt's core library, which lacks every symbol version the editor's Qt has.
mkdir -p "$root/other-qt/plugins/platforms" "$root/other-qt/lib"
cp "$download/Project1-runtime/plugins/platforms/libqxcb.so" "$root/other-qt/plugins/platforms/"
patchelf --add-needed libnot-on-any-system.so.1 "$root/other-qt/plugins/platforms/libqxcb.so"
echo 'int other_qt;' >"$work/other-qt.c"
gcc -shared -fPIC -Wl,-soname,libQt6Core.so.6 -o "$root/other-qt/lib/libQt6Core.so.6" "$work/other-qt.c"
edit_in "with QT_PLUGIN_PATH at another Qt's plugins" "$work/plugin-path.log" \
    QT_PLUGIN_PATH=/other-qt/plugins QT_QPA_PLATFORM_PLUGIN_PATH=/other-qt/plugins/platforms
edit_in "with LD_LIBRARY_PATH at another Qt" "$work/library-path.log" \
    LD_LIBRARY_PATH=/other-qt/lib:/usr/lib

# The desktop names its input method in QT_IM_MODULES alone, which this Qt does not read.
echo "The editor with QT_IM_MODULES=\"wayland;fcitx\" alone"
echo 0123456789abcdef0123456789abcdef >"$root/etc/machine-id"
start_editor "$work/input-methods.log" 'QT_IM_MODULES=wayland;fcitx' XMODIFIERS=@im=fcitx \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/run/no-bus-here
"$driver" look "$work/input-methods.pixels" ||
    show_log "$work/input-methods.log" "The editor with QT_IM_MODULES did not show its window"
editor=$(pgrep -f "^/game/Project1-runtime/Project1" | head -n 1)
grep -q libfcitx5platforminputcontextplugin "/proc/$editor/maps" ||
    show_log "$work/input-methods.log" "The editor with QT_IM_MODULES=\"wayland;fcitx\" did not load fcitx's plugin"
stop_editor
echo "  fcitx's plugin loaded"

# Another build of a library the download carries, first on the path (a Steam runtime, conda).
mkdir -p "$root/other-lib"
echo 'int other_xkbcommon;' >"$work/other-lib.c"
gcc -shared -fPIC -Wl,-soname,libxkbcommon.so.0 -o "$root/other-lib/libxkbcommon.so.0" "$work/other-lib.c"
edit_in "with LD_LIBRARY_PATH at another libxkbcommon" "$work/other-lib.log" LD_LIBRARY_PATH=/other-lib

echo "The editor given its save by a path relative to the save's own folder"
in_root /bin/sh -c "cd '/game/${save%/*}' && exec /game/Project1 '${save##*/}'" >"$work/relative.log" 2>&1 &
editor_pid=$!
"$driver" look "$work/relative.pixels" || show_log "$work/relative.log" "The editor given ${save##*/} did not load it"
stop_editor

echo "The editor with QT_IM_MODULE=ibus on a machine without an id"
rm -f "$root/etc/machine-id" "$root/var/lib/dbus/machine-id"
start_editor "$work/input-method.log" QT_IM_MODULE=ibus
"$driver" look "$work/input-method.pixels" ||
    show_log "$work/input-method.log" "The editor with QT_IM_MODULE=ibus did not show its window"
stop_editor

# One line, whatever the loader or Qt would have said; never Qt's abort.
expect_one_line() { # what, the words the line must hold, the log, the exit code
    if [ "$4" -ne 1 ] || [ "$(wc -l <"$3")" -ne 1 ] || ! grep -q "$2" "$3"; then
        echo "The editor $1 ended with $4 instead of one line naming $2; it wrote:" >&2
        sed 's/^/  /' "$3" >&2
        exit 1
    fi
    echo "  $(cat "$3")"
}
echo "The editor on a Wayland session without X"
status=0
(in_root WAYLAND_DISPLAY=wayland-0 DISPLAY= /game/Project1 "/game/$save") >"$work/wayland.log" 2>&1 ||
    status=$?
expect_one_line "on Wayland alone" XWayland "$work/wayland.log" "$status"

one_line_from() { # what, the words, [NAME=value...] [-- program]: the start's one line
    local what=$1 words=$2 log=$work/one-line.log status=0
    shift 2
    local command=(/game/Project1 "/game/$save")
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    [ $# -eq 0 ] || { shift; command=("$@"); }
    echo "The editor $what"
    (in_root "${settings[@]}" "${command[@]}") >"$log" 2>&1 || status=$?
    expect_one_line "$what" "$words" "$log" "$status"
}
# An X server that cannot be reached, or that refuses the editor (no cookie of it).
one_line_from "on an X display with no server" "DISPLAY=:4917 cannot be reached" DISPLAY=:4917
mcookie_value=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -f "$work/xauthority" add :0 . "$mcookie_value" 2>/dev/null
fifo=$work/refusing.fifo
mkfifo "$fifo"
Xvfb -displayfd 3 -auth "$work/xauthority" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
refusing_pid=$!
read -r -t 30 refusing <"$fifo" || { echo "The second Xvfb did not start" >&2; exit 1; }
one_line_from "on an X server that refuses it" "DISPLAY=:$refusing refuses the editor" DISPLAY=:$refusing
kill "$refusing_pid"
wait "$refusing_pid" 2>/dev/null || true
# A system library missing, and a system without glibc's loader at its path (musl, NixOS).
opengl=$(cd "$root" && find usr/lib -name 'libOpenGL.so.0*' | head -n 1)
mv "$root/$opengl" "$work/libOpenGL.hidden"
one_line_from "without libOpenGL.so.0" "lacks libOpenGL.so.0, .*libopengl0"
mv "$work/libOpenGL.hidden" "$root/$opengl"
mv "$root/lib64/ld-linux-x86-64.so.2" "$work/loader.hidden"
one_line_from "without glibc's loader" "no glibc loader at /lib64/ld-linux-x86-64.so.2" \
    -- --static /game/Project1 "/game/$save"
mv "$work/loader.hidden" "$root/lib64/ld-linux-x86-64.so.2"
# Unpacked in the game's folder as it comes: one folder too deep.
mkdir -p "$game/$name"
cp -a "$download/." "$game/$name/"
one_line_from "one folder below the game's" "beside its Modules folder" -- "/game/$name/Project1" "/game/$save"
rm -rf "${game:?}/$name"

echo "The editor in a minimal Debian 13"
unpack_root "$new_cache"
edit_in "in Debian 13" "$work/debian13.log"

echo "The editor in a minimal Debian 11, whose glibc is older than its floor"
chmod -R u+w "$root" && rm -rf "$root"
mkdir -p "$root"
tar -xf "$old_cache" -C "$root" --no-same-owner --exclude='./dev/*'
mkdir -p "$root/game"
cp -a "$download/." "$root/game/"
status=0
(in_root /game/Project1) >"$work/old-glibc.log" 2>&1 || status=$?
expect_one_line "below its glibc floor" "glibc 2.35 or later, and this system has glibc 2.31" \
    "$work/old-glibc.log" "$status"
echo "The Linux download passed in minimal Debian 12, 13 and 11"
