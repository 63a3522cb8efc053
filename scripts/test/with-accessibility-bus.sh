#!/usr/bin/env bash
# Runs a Qt test program as a screen reader's machine has it: on an X display of its own (Xvfb),
# with a D-Bus session whose accessibility bus is up, and Qt's accessibility on.
#   scripts/test/with-accessibility-bus.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/common/xvfb.sh"
trap xvfb_stop EXIT
xvfb_start
# Qt looks for the accessibility bus once, at its start: the bus is started first.
dbus-run-session -- sh -c '
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 EDITOR_ACCESSIBILITY_BUS=1 "$@"
' sh "$@"
