#!/usr/bin/env bash
# Starts a private CUPS scheduler with a PDF queue for the tests, or stops it.
#   cups-test-printer.sh start OUTDIR   prints the queue's name; PDFs land in OUTDIR
#   cups-test-printer.sh stop
set -euo pipefail
queue=TessarooTestPDF
case "${1:-}" in
start)
    out=$(realpath -m "$2")
    mkdir -p "$out"
    chmod 1777 "$out"
    conf=/etc/cups/cups-pdf.conf
    # cups-pdf writes to Out; its stock Ghostscript call downsamples pictures, so keep them whole.
    sed -i '/^Out /d; /^GSCall /d; /^AnonDirName /d; /^UserUMask /d' "$conf"
    {
        echo "Out $out"
        echo "AnonDirName $out"
        echo "UserUMask 0000"
        echo 'GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -dDownsampleColorImages=false -dDownsampleGrayImages=false -dDownsampleMonoImages=false -c -f %s'
    } >>"$conf"
    if ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
        mkdir -p /run/cups
        cupsd -f >/dev/null 2>&1 &
        for _ in $(seq 1 100); do
            lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
            sleep 0.1
        done
    fi
    lpstat -r | grep -q "scheduler is running" || { echo "cupsd did not start" >&2; exit 1; }
    lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
    cupsenable "$queue"
    cupsaccept "$queue"
    lpadmin -d "$queue"
    echo "$queue"
    ;;
stop)
    if [ -f /run/cups/cupsd.pid ]; then
        pid=$(cat /run/cups/cupsd.pid)
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    ;;
*)
    echo "usage: $0 start OUTDIR | stop" >&2
    exit 2
    ;;
esac
