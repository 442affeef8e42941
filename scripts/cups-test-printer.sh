#!/usr/bin/env bash
# Starts or stops a private CUPS scheduler with test queues of the kinds people print to,
# leaving the system's own printing (its scheduler, /etc/cups, its queues and its default
# printer) untouched.
#
#   cups-test-printer.sh start DIR   starts a scheduler whose every file lives in DIR, two
#                                    simulated driverless printers and their queues, and writes
#                                    DIR/env, to be sourced (below)
#   cups-test-printer.sh stop DIR    stops what `start DIR` started, and only that
#
# The queues, named in DIR/env:
#   TESSAROO_TEST_PRINTER          the default: cups-pdf with its PostScript driver; its PDFs
#                                  land in TESSAROO_TEST_PDF_DIR
#   TESSAROO_TEST_RASTER_QUEUE     driverless (lpadmin -m everywhere) on a simulated printer
#                                  that takes PWG raster only; what it receives is kept in
#                                  TESSAROO_TEST_RASTER_OUT
#   TESSAROO_TEST_IPP_PDF_QUEUE    driverless on a simulated printer that takes PDF; kept in
#                                  TESSAROO_TEST_IPP_PDF_OUT
#   TESSAROO_TEST_LASER_QUEUE      CUPS's sample LaserJet raster driver on a socket device
#                                  where nobody listens, until a test points it at its own
#                                  listener
#   TESSAROO_TEST_RAW_QUEUE        a raw queue (no driver) to the PDF printer
#   TESSAROO_TEST_RAW_RASTER_QUEUE a raw queue to the raster printer, which refuses PDF jobs
#   TESSAROO_TEST_GONE_QUEUE       a driverless queue whose printer is gone
# Each document a simulated printer receives is kept with its job's attributes beside it
# (NAME.attributes: IPP_PRINTER_RESOLUTION=..., IPP_MEDIA=..., as the printer got them).
#
# The simulated printers are ippeveprinter (cups-ipp-utils) on free loopback ports, with the
# margins and resolutions of tests/printing/printers/*.conf; they need a D-Bus, so a private
# dbus-daemon runs for them. Several instances may run at once, each with its own DIR. Needs
# root.
#
# Why a mount namespace: the queue's backend, cups-pdf, reads its settings (where the PDFs
# go, the Ghostscript call that keeps pictures whole) only from /etc/cups, whatever the
# scheduler's ServerRoot. The scheduler runs in a mount namespace of its own in which DIR/etc
# is bound over /etc/cups, so the backend reads our settings while nothing outside changes,
# and two instances cannot see each other's. The other way, a file: device with the same
# driver, would skip the backend the user's PDF queue really uses: the job would end as the
# driver's PostScript in one file that every job overwrites, not as the PDF cups-pdf makes.
set -euo pipefail

queue=TessarooTestPDF
ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
printers_src=$(cd "$(dirname "$0")/../tests/printing/printers" && pwd)

usage() {
    echo "usage: $0 start DIR | stop DIR" >&2
    exit 2
}

# The pid in FILE if it still runs with MARK among its arguments, else nothing: the pid may
# have been reused, and a process that has exited is no longer ours, even while it waits to be
# reaped.
own_pid() {
    local file=$1 mark=$2 pid
    [ -f "$file" ] || return 0
    pid=$(cat "$file")
    [[ $pid =~ ^[0-9]+$ ]] || return 0
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | grep -qxF -- "$mark"; then
        echo "$pid"
    fi
}

# The pid of this instance's scheduler if it is still running, else nothing: it is ours only
# while it runs our configuration.
running_pid() {
    own_pid "$1/scheduler.pid" "$1/etc/cups-files.conf"
}

# Ends the process recorded in FILE, if it is still the one started with MARK, waiting for it
# up to TENTHS tenths of a second before killing it.
stop_own() {
    local file=$1 mark=$2 tenths=${3:-50} pid
    pid=$(own_pid "$file" "$mark")
    if [ -n "$pid" ]; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 "$tenths"); do
            [ -n "$(own_pid "$file" "$mark")" ] || break
            sleep 0.1
        done
        [ -z "$(own_pid "$file" "$mark")" ] || kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
}

stop_instance() {
    local dir=$1 name
    for name in raster pdf; do
        stop_own "$dir/printers/$name.pid" "$dir/printers/$name"
    done
    stop_own "$dir/dbus.pid" "--config-file=$dir/dbus.conf"
    # The scheduler stops its jobs first; that takes up to a few seconds.
    stop_own "$dir/scheduler.pid" "$dir/etc/cups-files.conf" 100
    rm -f "$dir/scheduler.pid" "$dir/env"
    if [ -f "$dir/socketdir" ]; then
        rm -rf -- "$(cat "$dir/socketdir")"
        rm -f "$dir/socketdir"
    fi
}

start_instance() {
    local dir=$1
    if [ "$(id -u)" -ne 0 ]; then
        echo "cups-test-printer.sh: needs root (its scheduler runs in a mount namespace of its own)" >&2
        exit 1
    fi
    if [ -n "$(running_pid "$dir")" ]; then
        echo "cups-test-printer.sh: a scheduler already runs in $dir; stop it first" >&2
        exit 1
    fi
    # DIR is emptied: it must be new, empty or an earlier instance's, never a folder of the user.
    if [ -d "$dir" ] && [ ! -e "$dir/.cups-test-printer" ] && [ -n "$(ls -A "$dir")" ]; then
        echo "cups-test-printer.sh: $dir is not empty and holds no earlier test printer" >&2
        exit 1
    fi
    stop_instance "$dir" # leftovers of an instance that was killed
    rm -rf -- "${dir:?}"/{etc,state,cache,spool,log,out,cups-pdf-spool,env,printers,dbus.conf}
    mkdir -p "$dir"/{etc/ssl,state,cache,spool/tmp,log,out,cups-pdf-spool,printers}
    touch "$dir/.cups-test-printer"

    # A socket path must fit in 108 bytes; a deep build folder gets a short one in /tmp.
    local sockdir=$dir
    if [ $((${#dir} + 10)) -gt 100 ]; then
        sockdir=$(mktemp -d /tmp/tessaroo-cups.XXXXXX)
        echo "$sockdir" >"$dir/socketdir"
    fi
    local sock="$sockdir/cups.sock" bus="$sockdir/dbus.sock"
    # The backend writes the PDFs as the job's user, and the filters run as lp.
    chmod 1777 "$dir/out" "$dir/cups-pdf-spool"
    chmod 755 "$dir"
    if ! runuser -u lp -- test -x "$dir"; then
        echo "cups-test-printer.sh: the print filters run as user lp and cannot reach $dir;" \
            "choose a folder every user may enter" >&2
        exit 1
    fi

    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerKeychain $dir/etc/ssl
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
SystemGroup root
CreateSelfSignedCerts no
FileDevice No
EOF
    # Only its own socket: no network port, no sharing, no browsing for other printers.
    cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel info
MaxLogSize 0
Listen $sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    # cups-pdf's settings. Its stock Ghostscript call downsamples pictures: keep them whole.
    cat >"$dir/etc/cups-pdf.conf" <<EOF
Out $dir/out
AnonDirName $dir/out
Spool $dir/cups-pdf-spool
Log $dir/log
UserUMask 0000
AnonUMask 0000
GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -dDownsampleColorImages=false -dDownsampleGrayImages=false -dDownsampleMonoImages=false -c -f %s
EOF

    # The scheduler is this very process: unshare and sh exec into cupsd, so its pid is $!.
    # An empty /run/dbus in the namespace keeps it from announcing its queue on the system
    # bus (colour management, desktop printer applets).
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount --propagation private -- /bin/sh -c '
        mount --bind "$1/etc" /etc/cups || exit 1
        if [ -d /run/dbus ]; then mount -t tmpfs -o size=64k tmpfs /run/dbus || exit 1; fi
        exec cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"
    ' sh "$dir" </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    local pid=$!
    echo "$pid" >"$dir/scheduler.pid"
    # From here on, a failure stops what was started.
    trap 'stop_instance "$dir"' EXIT

    local up=""
    for _ in $(seq 1 150); do
        if ! kill -0 "$pid" 2>/dev/null; then
            break
        fi
        if lpstat -h "$sock" -r 2>/dev/null | grep -q "scheduler is running"; then
            up=1
            break
        fi
        sleep 0.1
    done
    if [ -z "$up" ]; then
        echo "cups-test-printer.sh: the private scheduler did not start; its log:" >&2
        tail -n 20 "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi

    export CUPS_SERVER="$sock"
    # lpadmin warns that printer drivers are deprecated; the warning is not a failure.
    lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" 2>/dev/null
    cupsenable "$queue"
    cupsaccept "$queue"
    lpadmin -d "$queue"
    lpstat -p "$queue" >/dev/null

    start_printers "$dir" "$bus"

    cat >"$dir/env" <<EOF
export CUPS_SERVER='$sock'
export TESSAROO_TEST_PRINTER='$queue'
export TESSAROO_TEST_PDF_DIR='$dir/out'
export TESSAROO_TEST_RASTER_QUEUE=TessarooTestRaster
export TESSAROO_TEST_RASTER_OUT='$dir/printers/raster'
export TESSAROO_TEST_IPP_PDF_QUEUE=TessarooTestIppPdf
export TESSAROO_TEST_IPP_PDF_OUT='$dir/printers/pdf'
export TESSAROO_TEST_LASER_QUEUE=TessarooTestLaser
export TESSAROO_TEST_RAW_QUEUE=TessarooTestRaw
export TESSAROO_TEST_RAW_RASTER_QUEUE=TessarooTestRawRaster
export TESSAROO_TEST_GONE_QUEUE=TessarooTestGone
EOF
    trap - EXIT
}

# A TCP port on the loopback that nothing listens on now: connecting to it is refused.
free_port() {
    local port
    for _ in $(seq 1 100); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "cups-test-printer.sh: found no free port" >&2
    return 1
}

# Starts the simulated printer NAME with the attributes in CONF and prints its port. Another
# program may take the port first: then it tries another.
start_simulator() {
    local dir=$1 bus=$2 name=$3 conf=$4 port pid
    local out="$dir/printers/$name"
    mkdir -p "$out"
    for _ in 1 2 3 4 5; do
        port=$(free_port) || return 1
        DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus" ippeveprinter -r off -p "$port" \
            -a "$conf" -k -d "$out" -c "$printers_src/keep-job.sh" "Tessaroo $name" \
            </dev/null >>"$dir/log/printer-$name.log" 2>&1 &
        pid=$!
        echo "$pid" >"$out.pid"
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            # Listening, and still running: the port is its own, not another program's.
            if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
                sleep 0.2
                if kill -0 "$pid" 2>/dev/null; then
                    echo "$port"
                    return 0
                fi
            fi
            sleep 0.1
        done
        stop_own "$out.pid" "$out"
    done
    echo "cups-test-printer.sh: the simulated printer $name did not start; its log:" >&2
    tail -n 20 "$dir/log/printer-$name.log" >&2 || true
    return 1
}

# The simulated printers, on a D-Bus of their own, and the queues on them.
start_printers() {
    local dir=$1 bus=$2 raster pdf gone
    cat >"$dir/dbus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$dir/dbus.conf" --nofork </dev/null >>"$dir/log/dbus.log" 2>&1 &
    echo "$!" >"$dir/dbus.pid"
    for _ in $(seq 1 50); do
        [ -S "$bus" ] && break
        sleep 0.1
    done
    if [ ! -S "$bus" ]; then
        echo "cups-test-printer.sh: the private D-Bus did not start" >&2
        return 1
    fi
    raster=$(start_simulator "$dir" "$bus" raster "$printers_src/raster-printer.conf")
    pdf=$(start_simulator "$dir" "$bus" pdf "$printers_src/pdf-printer.conf")
    # Nothing listens there: the printer that was on it is gone.
    gone=$(free_port)
    # The scheduler makes a driverless queue's driver description on a thread of its own after
    # lpadmin returns. One at a time: two made at once have crashed the scheduler (a segfault
    # in that thread, seen once on cupsd 2.4.2).
    local made port
    for made in TessarooTestRaster:$raster TessarooTestIppPdf:$pdf; do
        port=${made#*:}
        made=${made%%:*}
        lpadmin -p "$made" -E -v "ipp://127.0.0.1:$port/ipp/print" -m everywhere
        for _ in $(seq 1 100); do
            [ -s "$dir/etc/ppd/$made.ppd" ] && lpstat -p "$made" >/dev/null 2>&1 && break
            sleep 0.1
        done
        if [ ! -s "$dir/etc/ppd/$made.ppd" ]; then
            echo "cups-test-printer.sh: the scheduler made no driver for $made" >&2
            return 1
        fi
    done
    # Drivers and raw queues are deprecated: lpadmin warns, and does it.
    lpadmin -p TessarooTestLaser -E -v "socket://127.0.0.1:$gone" \
        -m drv:///sample.drv/laserjet.ppd 2>/dev/null
    lpadmin -p TessarooTestRaw -E -v "ipp://127.0.0.1:$pdf/ipp/print" -m raw 2>/dev/null
    lpadmin -p TessarooTestRawRaster -E -v "ipp://127.0.0.1:$raster/ipp/print" -m raw 2>/dev/null
    lpadmin -p TessarooTestGone -E -v "ipp://127.0.0.1:$gone/ipp/print" \
        -P "$dir/etc/ppd/TessarooTestIppPdf.ppd" 2>/dev/null
    lpstat -p TessarooTestGone >/dev/null
}

[ $# -eq 2 ] || usage
dir=$(realpath -m "$2")
case "$1" in
start) start_instance "$dir" ;;
stop) stop_instance "$dir" ;;
*) usage ;;
esac
