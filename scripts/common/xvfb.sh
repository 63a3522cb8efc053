# Sourced by the scripts that need an X display of their own. Defines xvfb_start, which starts
# an Xvfb and exports its DISPLAY, and xvfb_stop, which ends that Xvfb by its PID.
xvfb_pid=

xvfb_start() { # [Xvfb options...]
    # Xvfb picks a free display itself and writes its number once it accepts clients, so that no
    # display in use, or a socket left behind, is taken for ours.
    local fifo number
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb.XXXXXX")
    mkfifo "$fifo"
    # Room for the window at 192 dpi, wide enough for its overview (2618 pixels).
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 30 number <"$fifo" || true
    rm -f "$fifo"
    [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$number
}

xvfb_stop() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}
