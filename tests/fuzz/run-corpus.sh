#!/usr/bin/env bash
# Runs every fuzz target once over its corpus (no open-ended fuzzing): each kept input,
# crashes found earlier included, must pass without a sanitizer report and within 2 s. A
# fuzzing run is started with the same options: inputs of up to 1 MB, 2 s each, and the
# target's dictionary of record types (<name>.dict here) where it has one.
set -euo pipefail
build=${1:-build-fuzz}
here=$(cd "$(dirname "$0")" && pwd)
status=0
passed=0
failed=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$here/corpus/${name#fuzz_}"
    [ -d "$corpus" ] || continue
    count=$(find "$corpus" -type f | wc -l)
    options=(-runs=0 -max_len=1048576 -timeout=2)
    dict="$here/${name#fuzz_}.dict"
    [ -f "$dict" ] && options+=("-dict=$dict")
    # Every UBSan finding stops the run: the targets are built without recovery, and
    # halt_on_error makes sure a report is never just printed and passed over.
    if QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions="$here/../lsan.supp" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$target" "${options[@]}" "$corpus" >"$build/$name.log" 2>&1; then
        echo "$name: $count inputs passed"
        passed=$((passed + 1))
    else
        echo "$name: FAILED (see $build/$name.log)"
        tail -20 "$build/$name.log"
        status=1
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
