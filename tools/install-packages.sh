#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

quorvel_apt_install \
    g++ cmake ninja-build pkg-config ccache \
    fst-dev juce-modules-source \
    libasound2-dev libfreetype-dev libcurl4-gnutls-dev \
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev \
    libpng-dev libjpeg-dev zlib1g-dev \
    libgtest-dev xvfb xauth xdotool fonts-dejavu-core imagemagick \
    clang-14 libclang-rt-14-dev
