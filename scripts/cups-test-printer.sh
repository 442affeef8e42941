#!/usr/bin/env bash
# Starts or stops a private CUPS scheduler with a PDF test queue, leaving the system's own
# printing (its scheduler, /etc/cups, its queues and its default printer) untouched.
#
#   cups-test-printer.sh start DIR   starts a scheduler whose every file lives in DIR and
#                                    writes DIR/env, to be sourced: CUPS_SERVER (its socket),
#                                    TESSAROO_TEST_PRINTER (the queue), TESSAROO_TEST_PDF_DIR
#                                    (where the queue's PDFs land)
#   cups-test-printer.sh stop DIR    stops the scheduler that `start DIR` started, and only it
#
# Several instances may run at once, each with its own DIR. Needs root.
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

usage() {
    echo "usage: $0 start DIR | stop DIR" >&2
    exit 2
}

# The pid of this instance's scheduler if it is still running, else nothing.
running_pid() {
    local dir=$1 pid
    [ -f "$dir/scheduler.pid" ] || return 0
    pid=$(cat "$dir/scheduler.pid")
    [[ $pid =~ ^[0-9]+$ ]] || return 0
    # The pid may have been reused: it is ours only while it runs our configuration.
    if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qF -- "-s $dir/etc/cups-files.conf"; then
        echo "$pid"
    fi
}

stop_instance() {
    local dir=$1 pid
    pid=$(running_pid "$dir")
    if [ -n "$pid" ]; then
        kill -TERM "$pid" 2>/dev/null || true
        # It stops its jobs first; that takes up to a few seconds. Once it has exited it is no
        # longer ours, even while it waits to be reaped.
        for _ in $(seq 1 100); do
            [ -n "$(running_pid "$dir")" ] || break
            sleep 0.1
        done
        if [ -n "$(running_pid "$dir")" ]; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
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
    rm -rf -- "${dir:?}"/{etc,state,cache,spool,log,out,cups-pdf-spool,env}
    mkdir -p "$dir"/{etc/ssl,state,cache,spool/tmp,log,out,cups-pdf-spool}
    touch "$dir/.cups-test-printer"

    # A socket path must fit in 108 bytes; a deep build folder gets a short one in /tmp.
    local sock="$dir/cups.sock"
    if [ ${#sock} -gt 100 ]; then
        local sockdir
        sockdir=$(mktemp -d /tmp/tessaroo-cups.XXXXXX)
        echo "$sockdir" >"$dir/socketdir"
        sock="$sockdir/cups.sock"
    fi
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

    cat >"$dir/env" <<EOF
export CUPS_SERVER='$sock'
export TESSAROO_TEST_PRINTER='$queue'
export TESSAROO_TEST_PDF_DIR='$dir/out'
EOF
    trap - EXIT
}

[ $# -eq 2 ] || usage
dir=$(realpath -m "$2")
case "$1" in
start) start_instance "$dir" ;;
stop) stop_instance "$dir" ;;
*) usage ;;
esac
