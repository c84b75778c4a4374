#!/usr/bin/env bash
# What the Windows cross build and its Wine tests need on top of
# tools/install-packages.sh: the MinGW-w64 compilers, Wine, and what unpacking
# Debian's libpng and libjpeg-turbo source packages takes.
set -euo pipefail
source "$(dirname "$0")/../lib/common.sh"

quorvel_apt_install \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
    libz-mingw-w64-dev mingw-w64-tools \
    wine wine64 fonts-wine \
    dpkg-dev xz-utils python3 \
    xvfb xauth imagemagick
