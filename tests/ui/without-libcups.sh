#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test as on a machine without libcups: in a mount namespace of its own, every copy of
# libcups.so.2 the loader knows of is covered by an empty file, so opening it fails. Needs
# root for the namespace; exits 77 (skipped) without it. without-libcups.sh TEST [ARGS...]
set -euo pipefail
mapfile -t libs < <(ldconfig -p | awk '$1 == "libcups.so.2" { print $NF }')
if [ "${#libs[@]}" -eq 0 ]; then
    echo "libcups.so.2 is not installed: nothing to hide"
    exec env TESSAROO_LIBCUPS_HIDDEN=1 "$@"
fi
if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: no mount namespace (needs root)"
    exit 77
fi
exec unshare --mount --propagation private bash -c '
    set -euo pipefail
    count=$1
    shift
    for ((i = 0; i < count; i++)); do
        mount --bind /dev/null "$(readlink -f "$1")"
        shift
    done
    TESSAROO_LIBCUPS_HIDDEN=1 exec "$@"' without-libcups "${#libs[@]}" "${libs[@]}" "$@"
