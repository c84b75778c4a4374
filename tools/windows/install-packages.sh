#!/usr/bin/env bash
# What the Windows cross build and its Wine tests need on top of
# tools/install-packages.sh: the MinGW-w64 compilers, Wine, and what unpacking
# Debian's libpng and libjpeg-turbo source packages takes.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    libz-mingw-w64-dev mingw-w64-tools
    wine wine64 fonts-wine
    dpkg-dev xz-utils python3
    xvfb xauth imagemagick
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
