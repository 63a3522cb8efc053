#!/usr/bin/env bash
# One entry point for a newcomer and for CI:
#   ./build.sh run [--reset-demo | GAME-FOLDER]   build, lay out the demo game folder, start the editor
#   ./build.sh test                               build and run every test: Linux (normal and
#                                                 sanitizer builds), Windows under wine, then
#                                                 the Linux download in minimal Debian 12,
#                                                 13 and 11, and the build in a minimal Debian 13
#   ./build.sh windows                            cross-compile build-windows/Project1.exe and its zip
#   ./build.sh linux                              build build-linux/Project1-linux-x86_64.tar.xz, the
#                                                 download that runs on any current distribution
#   ./build.sh wine [--reset-demo]                the Windows exe on the demo game, under wine, with
#                                                 Chinese shown, on this session's display
#   ./build.sh deps                               install what building and testing need (Debian 12, 13)
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)

# Building and running the editor.
run_packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
              fonts-noto-cjk)
# The tests, benchmarks and format check, with a display for the window tests.
# libxtst-dev: the Linux download's test clicks through XTEST.
# at-spi2-core, dbus-daemon, dbus-bin: the screen reader's test, with an accessibility bus.
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xauth clang clang-format libxtst-dev
               at-spi2-core dbus-daemon dbus-bin)
# The Windows build and its tests under wine (wine takes code page 936 from a generated
# zh_CN.UTF-8 locale, hence locales).
# The window tests fix the host's fonts to sets of these.
windows_packages=(cmake make googletest g++-mingw-w64-x86-64-posix wine wine64 locales
                  xvfb xauth fonts-noto-cjk fonts-droid-fallback fonts-wqy-microhei
                  fonts-dejavu-core)

# The Linux download: the libraries it carries, its input-method plugins and its font, and the
# tools that lay it out; its test runs it in a minimal Debian made with mmdebstrap (uidmap: in a
# user namespace, for a normal user).
linux_packages=(patchelf binutils xz-utils fcitx5-frontend-qt6 fonts-wqy-microhei)
linux_test_packages=(mmdebstrap uidmap)

step() { printf '\n==> %s\n' "$*"; }

install_missing() { # package... (each checked and named once)
    local missing=() seen=" "
    for p in "$@"; do
        case "$seen" in *" $p "*) continue ;; esac
        seen+="$p "
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        local line="apt-get install --no-install-recommends ${missing[*]}"
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them as root, with one of:" >&2
        echo "  sudo $line" >&2
        echo "  su -c '$line'" >&2
        exit 1
    fi
    step "Installing ${#missing[@]} packages (a few minutes on a fresh machine): ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        -o Dpkg::Progress-Fancy=0 "${missing[@]}"
}

# Both commands use one configuration, so that neither rebuilds what the other built.
configure() { # folder, extra cmake options...
    local dir=$1
    shift
    step "Configuring $dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEDITOR_WERROR=ON "$@" >/dev/null
}

build_linux() { # [folder]
    local dir=${1:-build-linux}
    step "Configuring $dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DEDITOR_WERROR=ON -DEDITOR_LINUX_BUNDLE=ON \
        -DEDITOR_TESTS=OFF -DEDITOR_BENCH=OFF -DEDITOR_FUZZ=OFF >/dev/null
    step "Building the editor for the Linux download"
    cmake --build "$dir" --target Project1 linux_start -j"$(nproc)"
    step "Laying out and packing the download"
    scripts/pack/linux-bundle.sh "$dir"
}

build_windows() { # extra cmake options...
    local dir=build-windows toolchain=()
    # The toolchain is read at the first configure only; given again, cmake warns it is unused.
    [ -f "$dir/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
    step "Configuring $dir (MinGW-w64)"
    cmake -S . -B "$dir" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release -DEDITOR_WERROR=ON "$@" >/dev/null
    step "Building for Windows"
    cmake --build "$dir" -j"$(nproc)"
}

# A window without a display ends in Qt's abort or wine's silence: say what is missing instead.
need_display() { # command, the variables any of which gives it a display
    local command=$1 variable names
    shift
    for variable in "$@"; do
        [ -n "${!variable:-}" ] && return 0
    done
    names=$(printf '%s, ' "$@")
    echo "The editor needs a graphical session, and none is set (${names%, }): run it from a desktop's terminal, or over 'ssh -X', or under 'xvfb-run ./build.sh $command'." >&2
    exit 1
}

case "${1:-}" in
deps)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
        "${linux_packages[@]}" "${linux_test_packages[@]}"
    ;;
run)
    install_missing "${run_packages[@]}"
    [ -n "${QT_QPA_PLATFORM:-}" ] || need_display run DISPLAY WAYLAND_DISPLAY
    # A build/ that the test command configured keeps its tests: only the editor is built here.
    if [ -f build/CMakeCache.txt ]; then
        configure build
    else
        configure build -DEDITOR_TESTS=OFF -DEDITOR_BENCH=OFF -DEDITOR_FUZZ=OFF
    fi
    step "Building the editor"
    cmake --build build --target Project1 make_demo_game -j"$(nproc)"
    if [ -n "${2:-}" ] && [ "$2" != --reset-demo ]; then
        # A real game: the editor belongs beside its Data/ and Modules/ folders.
        game=$(cd "$2" && pwd)
        cmake --install build --prefix "$game" >/dev/null
        step "Starting $game/Project1"
        exec "$game/Project1"
    fi
    game="$here/build/demo-game"
    if [ "${2:-}" = --reset-demo ]; then
        build/demo/make_demo_game "$game" --reset
    else
        build/demo/make_demo_game "$game"
    fi
    cp build/program/Project1 "$game/Project1"
    step "Demo game folder: $game"
    echo "Press 载入存档 and open sg00.sav (the dialog opens in $game/Savegames/Demo)"
    echo "Edits are kept from run to run; './build.sh run --reset-demo' puts the demo save back."
    # The open dialog starts in the working folder; the editor finds its data beside itself.
    cd "$game/Savegames/Demo"
    exec "$game/Project1"
    ;;
test)
    # Every stage's packages before anything is built, so that none is missed minutes in.
    needed=("${run_packages[@]}" "${test_packages[@]}")
    [ "${EDITOR_SKIP_WINDOWS:-0}" = 1 ] || needed+=("${windows_packages[@]}")
    [ "${EDITOR_SKIP_LINUX_DOWNLOAD:-0}" = 1 ] || needed+=("${linux_packages[@]}" "${linux_test_packages[@]}")
    install_missing "${needed[@]}"
    configure build -DEDITOR_TESTS=ON -DEDITOR_BENCH=ON -DEDITOR_FUZZ=ON
    step "Building"
    cmake --build build -j"$(nproc)"
    step "Testing"
    (cd build && ctest --output-on-failure --no-tests=error -j"$(nproc)")
    if [ "${EDITOR_SKIP_SANITIZE:-0}" != 1 ]; then
        # The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
        configure build-asan -DEDITOR_SANITIZE=ON -DEDITOR_TESTS=ON -DEDITOR_BENCH=OFF -DEDITOR_FUZZ=ON
        step "Building with sanitizers"
        cmake --build build-asan -j"$(nproc)"
        step "Testing with sanitizers"
        (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --no-tests=error -j"$(nproc)")
    fi
    if [ "${EDITOR_SKIP_WINDOWS:-0}" != 1 ]; then
        build_windows -DEDITOR_TESTS=ON -DEDITOR_BENCH=ON -DEDITOR_FUZZ=ON
        step "Testing the Windows build under wine"
        scripts/wine/tests.sh
    fi
    if [ "${EDITOR_SKIP_LINUX_DOWNLOAD:-0}" != 1 ]; then
        build_linux
        step "Testing the Linux download in minimal Debian 12, 13 and 11"
        scripts/download-test/linux-bundle-test.sh build
        # Newer compilers and Qt warn more: the same build, warnings as errors, in Debian 13.
        step "Building and testing in a minimal Debian 13"
        scripts/test/build-in-debian.sh trixie "${run_packages[@]}" googletest libgtest-dev \
            libbenchmark-dev libxtst-dev
    fi
    ;;
windows)
    install_missing "${windows_packages[@]}"
    build_windows
    step "Built build-windows/Project1.exe and build-windows/Project1-windows.zip"
    ;;
linux)
    install_missing "${run_packages[@]}" "${linux_packages[@]}"
    build_linux "${2:-}" # a second folder: the check that the same source gives the same bytes
    ;;
wine)
    install_missing "${windows_packages[@]}"
    need_display wine DISPLAY
    build_windows
    exec scripts/wine/demo.sh "${2:-}"
    ;;
*)
    echo "usage: ./build.sh run [--reset-demo | GAME-FOLDER] | test | windows | linux | wine [--reset-demo] | deps" >&2
    exit 2
    ;;
esac
