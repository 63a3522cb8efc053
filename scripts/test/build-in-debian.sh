#!/usr/bin/env bash
# The README's build of the editor and its tests, warnings as errors, in a minimal Debian of the
# given release made with mmdebstrap (kept in build-linux/ so that a second run fetches
# nothing), with the given packages; then the suites that need no display of their own:
#   scripts/test/build-in-debian.sh SUITE PACKAGE...      e.g. trixie cmake g++ qt6-base-dev
set -euo pipefail
cd "$(dirname "$0")/../.."
suite=$1
shift
packages=$(printf '%s\n' "$@" | sort -u | paste -sd, -)
cache=$(pwd)/build-linux/build-root-$suite-$(echo "$suite $packages" | sha256sum | cut -c1-12).tar
root=$(pwd)/build-linux/build-root-$suite
mkdir -p build-linux
if [ ! -f "$cache" ]; then
    echo "Making a minimal Debian $suite with the build's packages in $cache (once)"
    if ! mmdebstrap --quiet --format=tar --variant=apt --include="$packages" "$suite" "$cache.tmp"; then
        rm -f "$cache.tmp"
        if [ "$(id -u)" -ne 0 ]; then
            echo "SKIPPED: mmdebstrap could not make a root as this user (it needs user namespaces and an entry in /etc/subuid)"
            exit 0
        fi
        exit 1
    fi
    mv "$cache.tmp" "$cache"
fi
finish() { [ ! -d "$root" ] || { chmod -R u+w "$root" && rm -rf "$root"; }; }
trap finish EXIT
finish
mkdir -p "$root/src" "$root/gamedata"
tar -xf "$cache" -C "$root" --no-same-owner --exclude='./dev/*'
# The source as it stands and the real game data beside it (where there is some; else those
# cases say so and skip), read-only in the root; the build in the root's own folder.
# Root needs no user namespace, and keeps every user, so that the cases that give files to other
# users run there too.
map=(--map-root-user)
[ "$(id -u)" -ne 0 ] || map=()
unshare "${map[@]}" --mount --pid --fork --kill-child sh -c '
    root=$1
    PATH=$PATH:/usr/sbin:/sbin
    mount --rbind "$2" "$root/src" && mount -o remount,bind,ro "$root/src" &&
        mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || exit 1
    [ ! -d "$3" ] || mount --rbind "$3" "$root/gamedata" || exit 1
    exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 sh -c "
        set -e
        cmake -S /src -B /build -DCMAKE_BUILD_TYPE=Release -DEDITOR_WERROR=ON \
            -DEDITOR_TESTS=ON -DEDITOR_BENCH=ON -DEDITOR_FUZZ=ON \
            -DEDITOR_GAMEDATA_DIR=/gamedata >/dev/null
        cmake --build /build -j$(nproc)
        cd /build && ctest --output-on-failure --no-tests=error -j$(nproc) -E \"^qt_window\""
' sh "$root" "$(pwd)" "${EDITOR_GAMEDATA_DIR:-$(pwd)/../shared/gamedata}"
echo "Built with warnings as errors and tested in a minimal Debian $suite"
