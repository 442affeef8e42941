#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the test functions of a QtTest executable that the other CTest entries of it do not
# run: qtest-rest.sh TEST FUNCTION... runs every function TEST lists (-functions) but those.
set -euo pipefail
test_binary=$1
shift
listed=$("$test_binary" -functions) || {
    echo "$test_binary -functions failed" >&2
    exit 1
}
rest=()
while IFS= read -r line; do
    name=${line%"()"}
    [ "$name" != "$line" ] || continue
    skip=0
    for other in "$@"; do
        if [ "$other" = "$name" ]; then
            skip=1
            break
        fi
    done
    [ "$skip" -eq 1 ] || rest+=("$name")
done <<<"$listed"
if [ "${#rest[@]}" -eq 0 ]; then
    echo "every test function runs in another entry"
    exit 0
fi
echo "running: ${rest[*]}"
exec "$test_binary" "${rest[@]}"
