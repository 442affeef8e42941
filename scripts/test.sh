#!/usr/bin/env bash
# Installs what is missing, builds Tessaroo and runs every test: the logic and window tests
# (against a private CUPS scheduler with a PDF queue), the same again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the fuzz targets over their corpus. Needs root for the
# private scheduler; leaves the system's own printing as it found it, and checks that.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
# Compiler-cache entries keyed on paths inside the checkout, so another clone of the same
# sources (a second work tree, a CI clone) reuses them.
export CCACHE_BASEDIR="$PWD"
# Debug information would otherwise tie each entry to the checkout's folder.
export CCACHE_NOHASHDIR=1
# The queue tests run here without fail: without their printer they fail, they do not skip.
export TESSAROO_REQUIRE_TEST_PRINTER=1

# The run leaves the system's printing as it found it: /etc/cups, the system scheduler's
# default printer and queues, the schedulers that were running. Checked however it ends.
mkdir -p build
before=build/system-printing-before.txt
bash scripts/system-printing-state.sh >"$before"

# The test printer's scheduler is private to this run; it is stopped however the run ends.
printer_dir="$PWD/build/cups-test"
finish() {
    local status=$?
    bash scripts/cups-test-printer.sh stop "$printer_dir" || status=1
    bash scripts/system-printing-state.sh compare "$before" || status=1
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
bash scripts/cups-test-printer.sh start "$printer_dir"
# shellcheck source=/dev/null
. "$printer_dir/env"

# Each stage says how long it took, so a slow run shows where its time went.
stage_start=$SECONDS
stage() {
    echo "== $1 (after $((SECONDS - stage_start)) s)"
}

stage "debug build"
cmake --preset debug >/dev/null
cmake --build --preset debug
stage "tests"
ctest --preset debug -j2

stage "sanitizer build"
cmake --preset asan >/dev/null
cmake --build --preset asan
stage "tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j2 -LE nosan

if [ -f tests/fuzz/CMakeLists.txt ]; then
    stage "fuzz build"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz --target fuzz_all
    stage "fuzz corpus"
    bash tests/fuzz/run-corpus.sh build-fuzz
fi
stage "done"
