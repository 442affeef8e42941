#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on a real X server with a window manager: a private Xvfb display with
# openbox on it, the test on Qt's xcb platform. run-on-x.sh TEST [ARGS...]
set -euo pipefail
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 0
    fi
done
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number, so parallel runs never share one.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(head -n1 "$work/display")"
DISPLAY="$display" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
