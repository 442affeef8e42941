#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Watches the system calls of one replacement through the file writer: the file is synced
# before it takes its name, and the folder after. Exits 77 (skipped) without strace.
set -euo pipefail
test_binary=$1
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 77; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
strace -f -e trace=fsync,fdatasync,rename,renameat,renameat2,linkat,openat -o "$log" \
    "$test_binary" --gtest_filter='AtomicFile.WritesInPiecesAndAtOffsets' >/dev/null
# The writer's calls, in order: the temporary file made, synced, renamed over the target,
# then the folder opened and that descriptor synced.
calls=$(grep -E 'O_TMPFILE|\.tessaroo-[0-9]+-[A-Za-z0-9]{6}".*O_CREAT|fsync\(|rename.*out\.bin|O_DIRECTORY\) = ' "$log" |
    sed -n '/O_TMPFILE\|O_CREAT/,$p')
fail() {
    echo "$1" >&2
    echo "$calls" >&2
    exit 1
}
[ -n "$calls" ] || fail "no temporary file was made"
rename_line=$(echo "$calls" | grep -n 'rename' | head -n1 | cut -d: -f1)
[ -n "$rename_line" ] || fail "no rename over the target"
echo "$calls" | head -n "$rename_line" | grep -q 'fsync(' || fail "renamed before the file was synced"
folder_fd=$(echo "$calls" | tail -n +"$rename_line" | grep -m1 -o 'O_DIRECTORY) = [0-9]*' | grep -o '[0-9]*$' || true)
[ -n "$folder_fd" ] || fail "the folder was not opened after the rename"
echo "$calls" | tail -n +"$rename_line" | grep -q "fsync($folder_fd)" ||
    fail "the folder was not synced after the rename"
echo "file synced before the rename, folder synced after"
