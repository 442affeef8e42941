#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a temporary prefix, then the desktop's view of it: the menu entry
# declares the picture types and the parameter files' type and passes the files it is opened
# with, and a ".clb" file is of that type and opens with Tessaroo, as a file manager asks.
# Usage: test_install.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in xdg-mime update-mime-database update-desktop-database desktop-file-validate \
    mimetype; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, then the command that must succeed
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
check "the program is installed" test -x "$prefix/bin/tessaroo"
desktop=$prefix/share/applications/tessaroo.desktop
check "the menu entry is installed" test -f "$desktop"
check "the MIME type is installed" test -f "$prefix/share/mime/packages/tessaroo.xml"
check "the menu entry is valid" desktop-file-validate "$desktop"
check "the menu entry passes the files it is opened with" \
    grep -qx 'Exec=tessaroo %F' "$desktop"
types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n')
for type in application/x-tessaroo-parameters image/bmp image/jpeg image/x-icon image/png \
    image/tiff image/webp image/x-wmf image/x-emf; do
    check "the menu entry declares $type" grep -qx "$type" <<<"$types"
done
# The install brought the prefix's caches up to date itself.
check "the MIME cache knows .clb" grep -q 'application/x-tessaroo-parameters:\*\.clb' \
    "$prefix/share/mime/globs2"
check "the programs cache names Tessaroo for .clb" \
    grep -q '^application/x-tessaroo-parameters=.*tessaroo.desktop' \
    "$prefix/share/applications/mimeinfo.cache"

# The desktop as a user's session sees it, with only the prefix and the system's data.
export XDG_DATA_DIRS=$prefix/share:/usr/share
export XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export XDG_CONFIG_DIRS=$work/etc-xdg
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$work/files" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
printf 'CD\r\n1365\r\n1365\r\n2,5\r\n3\r\n0\r\n0\r\n' >"$work/files/my settings.clb"
printf 'CD\r\n' >"$work/files/SHOUT.CLB"
type=$(xdg-mime query filetype "$work/files/my settings.clb")
check "xdg-mime: a .clb file is application/x-tessaroo-parameters (got $type)" \
    test "$type" = application/x-tessaroo-parameters
type=$(xdg-mime query filetype "$work/files/SHOUT.CLB")
check "xdg-mime: a .CLB file too (got $type)" test "$type" = application/x-tessaroo-parameters
default=$(xdg-mime query default application/x-tessaroo-parameters)
check "xdg-mime: Tessaroo opens them (got $default)" test "$default" = tessaroo.desktop
for type in image/png image/tiff image/webp; do
    check "the programs cache lists Tessaroo for $type" \
        grep -q "^$type=.*tessaroo.desktop" "$prefix/share/applications/mimeinfo.cache"
done

echo "install: $failures failures"
[ "$failures" -eq 0 ]
