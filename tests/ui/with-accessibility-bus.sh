#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program as a screen reader meets it: on a private X server with a window manager
# (with-window-manager.sh), a private D-Bus session with the accessibility bus, the program
# with Qt's accessibility on, and accessibility_tree.py reading it through AT-SPI.
#   with-accessibility-bus.sh PROGRAM PICTURE
# Exits 77 (skipped) when a tool is not installed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
if [ "${1:-}" != --inside ]; then
    for tool in dbus-run-session "$launcher" /usr/bin/python3; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
        echo "python3-pyatspi is not installed" >&2
        exit 77
    }
    exec bash "$here/with-window-manager.sh" dbus-run-session -- bash "$0" --inside "$@"
fi
shift
program=$1 picture=$2
work=$(mktemp -d)
bus="" app=""
trap 'kill $app $bus 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
cp "$picture" "$work/"
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
# The accessibility bus is the one of this session, whatever the caller uses; the open dialog is
# Qt's own, as on a desktop without a platform theme.
unset AT_SPI_BUS_ADDRESS QT_QPA_PLATFORMTHEME
export HOME=$work QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$program" >"$work/program.log" 2>&1 &
app=$!
timeout 240 /usr/bin/python3 "$here/accessibility_tree.py" "$work/$(basename "$picture")"
rc=$?
kill -0 $app 2>/dev/null || { echo "the program ended early:" >&2; cat "$work/program.log" >&2; rc=1; }
exit $rc
