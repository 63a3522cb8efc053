#!/usr/bin/env bash
# One entry point for a newcomer and for CI:
#   ./build.sh run [SAVE-FOLDER-OR-GAME-FOLDER]   build, lay out the demo game folder, start the editor
#   ./build.sh test                               build and run every test (normal and sanitizer builds)
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)

packages=(cmake g++ make pkg-config googletest libgtest-dev libbenchmark-dev
          qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev fonts-noto-cjk
          xvfb xauth clang clang-format)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

configure_and_build() { # folder, extra cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    configure_and_build build
    cmake --build build --target demo_game >/dev/null
    game="$here/build/demo-game"
    echo "Demo game folder: $game"
    echo "Press 载入存档 and open $game/Savegames/Demo/sg00.sav"
    exec "$game/Project1"
    ;;
test)
    install_missing
    configure_and_build build -DEDITOR_WERROR=ON
    (cd build && ctest --output-on-failure -j"$(nproc)")
    if [ "${EDITOR_SKIP_SANITIZE:-0}" != 1 ]; then
        # The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
        configure_and_build build-asan -DEDITOR_WERROR=ON -DEDITOR_SANITIZE=ON -DEDITOR_BENCH=OFF
        (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$(nproc)")
    fi
    ;;
*)
    echo "usage: ./build.sh run | test" >&2
    exit 2
    ;;
esac
