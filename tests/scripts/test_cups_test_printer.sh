#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test printer's private schedulers: two run side by side, each prints to its own folder,
# a failed start fails, stop ends only its own scheduler, and the system's printing stays as
# it was, while they run and after.
#   test_cups_test_printer.sh SOURCE_DIR WORK_DIR
# shellcheck disable=SC1091 # the instances' env files
set -euo pipefail
src=$1
work_parent=$2
script=$src/scripts/cups-test-printer.sh
state=$src/scripts/system-printing-state.sh

step() {
    echo "-- $(date +%T) $*"
}

# Whether a process runs (an exited one may wait a while to be reaped).
alive() {
    local stat
    stat=$(ps -o stat= -p "$1" 2>/dev/null || true)
    [ -n "$stat" ] && [[ $stat != Z* ]]
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    # The test command promised its printer; elsewhere this test may skip.
    [ "${TESSAROO_REQUIRE_TEST_PRINTER:-}" = 1 ] && fail "needs root to start the test printer"
    echo "SKIP: needs root to start the test printer"
    exit 77
fi

mkdir -p "$work_parent"
work=$(mktemp -d "$work_parent/cups-script-test.XXXXXX")
chmod 755 "$work" # the print filters run as lp
a=$work/a
b=$work/b
decoy_pid=""
cleanup() {
    bash "$script" stop "$a" || true
    bash "$script" stop "$b" || true
    [ -z "$decoy_pid" ] || kill "$decoy_pid" 2>/dev/null || true
}
trap cleanup EXIT

bash "$state" >"$work/before"

step "two instances side by side"
bash "$script" start "$a" || fail "start a"
bash "$script" start "$b" || fail "start b"
pid_a=$(cat "$a/scheduler.pid")
pid_b=$(cat "$b/scheduler.pid")
server_a=$(. "$a/env" && echo "$CUPS_SERVER")
server_b=$(. "$b/env" && echo "$CUPS_SERVER")
[ "$pid_a" != "$pid_b" ] || fail "one scheduler for two instances"
[ "$server_a" != "$server_b" ] || fail "one socket for two instances"

step "each has simulated printers of its own"
sims_a=$(cat "$a/printers/raster.pid" "$a/printers/pdf.pid" "$a/dbus.pid")
sims_b=$(cat "$b/printers/raster.pid" "$b/printers/pdf.pid" "$b/dbus.pid")
for pid in $sims_a $sims_b; do
    alive "$pid" || fail "simulator $pid does not run"
done
[ "$(printf '%s\n' $sims_a $sims_b | sort -u | wc -l)" -eq 6 ] || fail "shared simulators"
for inst in "$a" "$b"; do
    (
        . "$inst/env"
        for q in "$TESSAROO_TEST_RASTER_QUEUE" "$TESSAROO_TEST_IPP_PDF_QUEUE"; do
            uri=$(lpstat -v "$q" | sed 's/.*: //')
            port=${uri#ipp://127.0.0.1:}
            port=${port%%/*}
            (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || fail "$inst: $q's printer is not there"
        done
    )
done

step "the system's printing while they run"
bash "$state" compare "$work/before" || fail "the system's printing changed while the instances ran"

step "each prints to its own folder"
for inst in "$a" "$b"; do
    (
        . "$inst/env"
        echo "printed by $(basename "$inst")" | lp -d "$TESSAROO_TEST_PRINTER" >/dev/null
    )
done
for inst in "$a" "$b"; do
    (
        . "$inst/env"
        for _ in $(seq 1 600); do
            [ -z "$(lpstat -o "$TESSAROO_TEST_PRINTER")" ] && break
            sleep 0.1
        done
        # Had the backend read the other instance's settings, both PDFs would be in one
        # folder.
        pdfs=("$TESSAROO_TEST_PDF_DIR"/*.pdf)
        if [ ${#pdfs[@]} -ne 1 ] || [ ! -s "${pdfs[0]}" ]; then
            fail "$inst: want one PDF, have: ${pdfs[*]}"
        fi
        pdfinfo "${pdfs[0]}" | grep -q "^Pages: *1$" || fail "$inst: not a one-page PDF"
    )
done

step "a second start in a running instance's folder fails"
if bash "$script" start "$a" 2>/dev/null; then
    fail "a second start in $a succeeded"
fi
[ "$(cat "$a/scheduler.pid")" = "$pid_a" ] || fail "the second start replaced the first"

step "stop ends its own scheduler only"
bash "$script" stop "$a"
alive "$pid_a" && fail "a's scheduler still runs"
for pid in $sims_a; do
    alive "$pid" && fail "a's simulator $pid still runs"
done
for pid in $sims_b; do
    alive "$pid" || fail "stopping a stopped b's simulator $pid"
done
lpstat -h "$server_b" -r | grep -q "scheduler is running" || fail "stopping a stopped b"
bash "$script" stop "$b"
alive "$pid_b" && fail "b's scheduler still runs"
for pid in $sims_b; do
    alive "$pid" && fail "b's simulator $pid still runs"
done

step "stop leaves alone a process that reuses the recorded pid"
mkdir -p "$a"
sleep 300 &
decoy_pid=$!
echo "$decoy_pid" >"$a/scheduler.pid"
bash "$script" stop "$a"
alive "$decoy_pid" || fail "stop killed a process it did not start"

step "a scheduler that does not come up fails the start"
fake=$work/fakebin
mkdir -p "$fake"
printf '#!/bin/sh\necho "cupsd: cannot start" >&2\nexit 1\n' >"$fake/cupsd"
chmod +x "$fake/cupsd"
if PATH="$fake:$PATH" bash "$script" start "$work/broken" 2>"$work/broken.err"; then
    fail "start succeeded without a scheduler"
fi
grep -q "did not start" "$work/broken.err" || fail "no clear message: $(cat "$work/broken.err")"
[ ! -e "$work/broken/env" ] || fail "a failed start left an env file"

step "a folder of the user's is left alone"
mkdir -p "$work/mine/etc"
echo "keep" >"$work/mine/etc/notes"
if bash "$script" start "$work/mine" 2>/dev/null; then
    fail "start took over a folder that holds other files"
fi
[ "$(cat "$work/mine/etc/notes")" = keep ] || fail "start emptied a folder of the user's"

step "the system's printing afterwards"
bash "$state" compare "$work/before" || fail "the system's printing changed"

trap - EXIT
cleanup
rm -rf -- "$work"
echo "PASS"
