#!/usr/bin/env bash
# Lays out the Linux download from a build of the editor made with EDITOR_LINUX_BUNDLE, and packs
# it with its hash:
#   scripts/pack/linux-bundle.sh BUILD-FOLDER    -> BUILD-FOLDER/Project1-linux-x86_64.tar.xz(.sha256)
# Project1, the start the player runs, and beside it one folder with the editor, every library
# it needs beyond what each Linux desktop has, Qt's plugins for the X display, images and input
# methods, a Chinese font, and the licences of them all.
set -euo pipefail
trap 'echo "linux-bundle: failed at line $LINENO" >&2' ERR
cd "$(dirname "$0")/../.."
build=$1
name=Project1-linux-x86_64
runtime=Project1-runtime # the folder's name is also in program/linux/qt.conf
stage=$build/$name
multiarch=$(gcc -print-multiarch)
plugins=/usr/lib/$multiarch/qt6/plugins
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
# What every desktop has; the download takes these, and what they need, from the system.
system_libraries=" ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1
    libresolv.so.2 libstdc++.so.6 libgcc_s.so.1 libX11.so.6 libX11-xcb.so.1 libxcb.so.1
    libGL.so.1 libOpenGL.so.0 libEGL.so.1 libGLX.so.0 libGLdispatch.so.0 libfontconfig.so.1
    libfreetype.so.6 libharfbuzz.so.0 libglib-2.0.so.0 libgobject-2.0.so.0 libgio-2.0.so.0
    libgmodule-2.0.so.0 libgthread-2.0.so.0 libdbus-1.so.3 libz.so.1 "
system_libraries=" $(echo $system_libraries) " # one space between names, for the match below
plugin_files=(
    platforms/libqxcb.so
    xcbglintegrations/libqxcb-glx-integration.so xcbglintegrations/libqxcb-egl-integration.so
    imageformats/libqgif.so imageformats/libqico.so imageformats/libqjpeg.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so
    platforminputcontexts/libibusplatforminputcontextplugin.so
    platforminputcontexts/libfcitx5platforminputcontextplugin.so
)

for file in "$build/program/Project1" "$build/program/start/Project1-start" "$font" \
    program/linux/README.txt \
    "${plugin_files[@]/#/$plugins/}"; do
    [ -f "$file" ] || { echo "linux-bundle: $file is missing" >&2; exit 1; }
done

rm -rf "$stage"
mkdir -p "$stage/$runtime/lib" "$stage/$runtime/fonts" "$stage/$runtime/licences"
install -m 755 "$build/program/start/Project1-start" "$stage/Project1"
install -m 644 program/linux/README.txt "$stage/README.txt"
install -m 755 "$build/program/Project1" "$stage/$runtime/Project1"
patchelf --set-rpath "\$ORIGIN/lib" "$stage/$runtime/Project1"
for plugin in "${plugin_files[@]}"; do
    mkdir -p "$stage/$runtime/plugins/${plugin%/*}"
    install -m 644 "$plugins/$plugin" "$stage/$runtime/plugins/$plugin"
    patchelf --set-rpath "\$ORIGIN/../../lib" "$stage/$runtime/plugins/$plugin"
done

needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }'; }
locate_library() { # soname: the system's file for it
    local folder
    for folder in /lib/$multiarch /usr/lib/$multiarch /lib64 /usr/lib; do
        [ -e "$folder/$1" ] && { readlink -f "$folder/$1"; return; }
    done
    echo "linux-bundle: no $1 on this system" >&2
    exit 1
}
package_of() { # file: the package it came from (with merged /usr, dpkg may know it without)
    { dpkg -S "$1" || dpkg -S "${1#/usr}"; } 2>/dev/null | awk -F: 'NR == 1 { print $1 }'
}
# Every library that the editor and its plugins reach, except through the system's own.
# Each file carried is listed in licences/FILES with the package whose licence covers it.
queue=("$stage/$runtime/Project1" "${plugin_files[@]/#/$stage/$runtime/plugins/}")
packages=()
files=()
for plugin in "${plugin_files[@]}"; do
    files+=("$runtime/plugins/$plugin $(package_of "$plugins/$plugin")")
done
declare -A from_system=()
while [ ${#queue[@]} -gt 0 ]; do
    object=${queue[0]}
    queue=("${queue[@]:1}")
    for soname in $(needed "$object"); do
        case "$system_libraries" in *" $soname "*)
            from_system[$soname]=1
            continue ;;
        esac
        [ -e "$stage/$runtime/lib/$soname" ] && continue
        source=$(locate_library "$soname")
        install -m 644 "$source" "$stage/$runtime/lib/$soname"
        patchelf --set-rpath '$ORIGIN' "$stage/$runtime/lib/$soname"
        queue+=("$stage/$runtime/lib/$soname")
        packages+=("$(package_of "$source")")
        files+=("$runtime/lib/$soname $(package_of "$source")")
    done
done
for plugin in "${plugin_files[@]}"; do
    packages+=("$(package_of "$plugins/$plugin")")
done
# The system's libraries the editor relies on, each with the Debian package that has it, for the
# start to name what a system lacks.
for soname in $(printf '%s\n' "${!from_system[@]}" | sort); do
    package=$(package_of "$(locate_library "$soname")")
    echo "$soname ${package%%:*}"
done >"$stage/$runtime/system-libraries"

install -m 644 "$font" "$stage/$runtime/fonts/"
packages+=(fonts-wqy-microhei)
files+=("$runtime/fonts/${font##*/} fonts-wqy-microhei")
# The start is linked statically with glibc (LGPL-2.1): its source is carried, so that it can be
# linked again with another build of glibc.
glibc_package=$(package_of "$(readlink -f "$(gcc -print-file-name=libc.a)")")
packages+=("$glibc_package")
files+=("Project1 $glibc_package")
mkdir -p "$stage/$runtime/licences/Project1-start"
install -m 644 program/start/*.cpp program/start/*.h "$stage/$runtime/licences/Project1-start/"
cat >"$stage/$runtime/licences/Project1-start/RELINK" <<NOTE
Project1, the start of the download, is these files compiled and linked statically with the GNU
C Library ($(dpkg-query -W -f='${source:Package} ${source:Version}' "${glibc_package%%:*}"),
LGPL-2.1: ../common-licenses/LGPL-2.1). To link it with another build of that library:

    g++ -std=c++20 -O2 -static -s -o Project1 *.cpp
NOTE
# The licence of each package that a file of the download comes from, and the common licence
# texts those name, which Debian keeps in one folder of its own; the source of each.
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    [ -n "$package" ] || continue
    install -m 644 "/usr/share/doc/$package/copyright" "$stage/$runtime/licences/${package%%:*}"
    dpkg-query -W -f='${binary:Package} ${source:Package} ${source:Version}\n' "$package" |
        awk '{ sub(/:.*/, "", $1); print $1 ": source package " $2 " " $3 \
            ", https://sources.debian.org/src/" $2 "/" $3 "/" }'
done | sort -u >"$stage/$runtime/licences/SOURCES"
printf '%s\n' "${files[@]}" | awk '{ sub(/:.*/, "", $2); print }' | sort >"$stage/$runtime/licences/FILES"
texts=$(find "$stage/$runtime/licences" -maxdepth 1 -type f -exec \
    grep -ho '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9]' {} + | sort -u)
mkdir -p "$stage/$runtime/licences/common-licenses"
for text in $texts; do
    install -m 644 "$text" "$stage/$runtime/licences/common-licenses/"
done
# Where Qt comes from, and what its licence lets the player do.
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6)
qt_upstream=${qt_version%%+*}
cat >"$stage/$runtime/licences/README" <<NOTE
The editor uses Qt $qt_upstream (Debian's $qt_version), under the GNU Lesser General Public
License version 3 (common-licenses/LGPL-3; some parts under other licences, each named in the
copyright file of its package here). Qt is linked dynamically: its libraries in lib/ and its
plugins in plugins/ may be replaced with builds of your own of the same version. Its source is
Debian's source package qt6-base $qt_version, at https://sources.debian.org/src/qt6-base/$qt_version/
(and Qt's own at https://download.qt.io/archive/qt/${qt_upstream%.*}/$qt_upstream/).
NOTE

# The same bytes for the same files: names sorted, one owner, one date (2026-12-01), no
# threads in the compressor.
(cd "$build" &&
    tar --sort=name --owner=0 --group=0 --numeric-owner --mtime='2026-12-01 00:00:00Z' \
        --mode='u+w,go-w,a+rX' --format=gnu -cf - "$name" | xz -9 -T1 >"$name.tar.xz.tmp" &&
    mv "$name.tar.xz.tmp" "$name.tar.xz" &&
    sha256sum "$name.tar.xz" >"$name.tar.xz.sha256")
echo "Built $build/$name.tar.xz ($(du -h "$build/$name.tar.xz" | cut -f1) packed," \
    "$(du -sh "$stage" | cut -f1) unpacked)"
