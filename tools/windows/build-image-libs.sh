#!/usr/bin/env bash
# Static libpng and libjpeg-turbo for MinGW-w64, built from Debian's own source
# packages (Debian ships no MinGW build of either).
#   tools/windows/build-image-libs.sh <toolchain file> <prefix> <static libz.a>
# Leaves include/ and lib/ under <prefix>; does nothing when they are there.
set -euo pipefail

toolchain="$(realpath "$1")"
prefix="$(realpath -m "$2")"
zlib="$(realpath "$3")"

[ -f "$prefix/lib/libpng.a" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpegint.h" ] && exit 0

sources="$prefix/../image-lib-sources"
mkdir -p "$sources"
sources="$(realpath "$sources")"

# apt-get source needs deb-src entries: the machine's own apt sources with their type changed.
ensure_deb_src() {
    if apt-get source --print-uris libpng1.6 >/dev/null 2>&1; then return; fi
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local made=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        case "$f" in *-deb-src.sources) continue ;; esac
        sed -e 's/^Types:.*/Types: deb-src/' "$f" | $sudo tee "${f%.sources}-deb-src.sources" >/dev/null
        made=1
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/quorvel-deb-src.list >/dev/null
        made=1
    fi
    [ "$made" = 1 ] || { echo "no apt source to derive a deb-src entry from" >&2; exit 1; }
    $sudo apt-get update
}

fetch() {
    local package="$1" pattern="$2"
    if ! ls -d "$sources"/$pattern/ >/dev/null 2>&1; then
        ensure_deb_src
        # The newest version first; a mirror may lack the sources of some.
        local version got=0
        for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
            rm -f "$sources/${package}_"*
            if (cd "$sources" && apt-get source --download-only "$package=$version" >/dev/null 2>&1); then
                got=1
                break
            fi
        done
        [ "$got" = 1 ] || { echo "no source package of $package could be fetched" >&2; exit 1; }
        (cd "$sources" && dpkg-source --no-check -x "$(ls ${package}_*.dsc | head -n 1)" >/dev/null)
    fi
    ls -d "$sources"/$pattern/ | head -n 1
}

png_src="$(fetch libpng1.6 'libpng1.6-*')"
jpeg_src="$(fetch libjpeg-turbo 'libjpeg-turbo-*')"

common=(-G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
command -v ccache >/dev/null && common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)

work="$prefix/../image-lib-build"
rm -rf "$work"

cmake -S "$png_src" -B "$work/png" "${common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_INCLUDE_DIR="$(dirname "$zlib")/../include" -DZLIB_LIBRARY="$zlib" >/dev/null
cmake --build "$work/png" >/dev/null
cmake --install "$work/png" >/dev/null

cmake -S "$jpeg_src" -B "$work/jpeg" "${common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF >/dev/null
cmake --build "$work/jpeg" --target jpeg-static >/dev/null
# Installing would build the programs too; take what the library needs by hand.
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$work/jpeg/jconfig.h" "$prefix/include/"
# JUCE defines JPEG_INTERNALS, which pulls in jpegint.h.
cp "$jpeg_src/jpegint.h" "$prefix/include/"
[ -f "$work/jpeg/jconfigint.h" ] && cp "$work/jpeg/jconfigint.h" "$prefix/include/"

rm -rf "$work"
