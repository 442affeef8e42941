#!/usr/bin/env bash
# Installs what Tessaroo needs to build, run and test on Debian 12 (as root, or through sudo).
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
    qt6-base-dev qt6-svg-dev libgl-dev qt6-qpa-plugins qt6-image-formats-plugins
    libjpeg62-turbo-dev libjpeg-turbo-progs libdeflate-dev libpng-dev libtiff-dev libcups2-dev
    libwmf-dev libemf-dev libuemf-dev liblcms2-dev
    libgtest-dev googletest
    cups cups-client printer-driver-cups-pdf ghostscript poppler-utils procps strace
    cups-ipp-utils dbus-daemon fusefat dosfstools at-spi2-core python3-pyatspi
    xvfb xauth openbox x11-utils libxcb1-dev fonts-dejavu-core fonts-liberation2
    shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
