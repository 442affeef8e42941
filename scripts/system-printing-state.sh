#!/usr/bin/env bash
# Records the system's own printing, which the test command must leave as it found it, or
# compares it with an earlier record:
#   system-printing-state.sh            prints the record
#   system-printing-state.sh compare F  fails, showing the difference, unless it equals F
# The record holds /etc/cups (every entry's type, mode, owner, link target and contents, and
# one checksum over them all), the system scheduler's default printer and queues, and the
# schedulers running with the system's configuration (their pids; one started on demand by
# systemd is left out).
set -euo pipefail
# The system's scheduler, not a private one named by the caller's environment.
unset CUPS_SERVER

record() {
    local listing
    if [ -d /etc/cups ]; then
        listing=$(
            cd /etc/cups
            find . -printf '%y %m %u:%g %p -> %l\n' | LC_ALL=C sort
            find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum
        )
    else
        listing="no /etc/cups"
    fi
    echo "/etc/cups checksum: $(printf '%s\n' "$listing" | sha256sum | cut -d' ' -f1)"
    echo "lpstat -d: $(lpstat -d 2>&1 || true)"
    echo "lpstat -v:"
    lpstat -v 2>&1 | sed 's/^/  /' || true
    # A private scheduler names a configuration of its own with -s; the system's names none
    # or /etc/cups's (as it does once it runs in the background). One that systemd starts on
    # demand (-l) ends by itself when idle and comes back on the next request, so its pid
    # says nothing. An exited one waiting to be reaped no longer runs.
    echo "system schedulers (pid, command):"
    ps -C cupsd -o pid=,stat=,args= 2>/dev/null | awk '
        $2 ~ /^Z/ { next }
        / -l( |$)/ { next }
        / -s / && !/ -s \/etc\/cups\/cups-files\.conf( |$)/ { next }
        { $2 = ""; print "  " $0 }' || true
    echo "mounts on /etc/cups: $(grep -c ' /etc/cups ' /proc/self/mountinfo || true)"
    echo "/etc/cups entries:"
    printf '%s\n' "$listing" | sed 's/^/  /'
}

case "${1:-}" in
"") record ;;
compare)
    [ $# -eq 2 ] || {
        echo "usage: $0 [compare RECORD]" >&2
        exit 2
    }
    now=$(record)
    if ! diff -u --label before --label after "$2" <(printf '%s\n' "$now") >&2; then
        echo "The system's printing changed: /etc/cups, its default printer, its queues or" \
            "its running schedulers are not as they were (see above)." >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 [compare RECORD]" >&2
    exit 2
    ;;
esac
