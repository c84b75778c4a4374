#!/usr/bin/env bash
# Static libpng and libjpeg-turbo for MinGW-w64, built from Debian's own source
# packages (Debian ships no MinGW build of either).
#   tools/windows/build-image-libs.sh <toolchain file> <prefix> <static libz.a>
# Leaves include/ and lib/ under <prefix>; does nothing when they are there.
set -euo pipefail
source "$(dirname "$0")/../lib/common.sh"

toolchain="$(realpath "$1")"
prefix="$(realpath -m "$2")"
zlib="$(realpath "$3")"

[ -f "$prefix/lib/libpng.a" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpegint.h" ] && exit 0

top="$(dirname "$prefix")"
sources="$top/image-lib-sources"
mkdir -p "$sources"

# apt's own configuration for the source packages, under the build folder: the
# machine's apt sources with their type changed to deb-src, and lists and a cache
# of its own. The system's apt configuration is only read, never changed.
apt_dir="$top/image-lib-apt"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
apt_ready=0
prepare_apt() {
    [ "$apt_ready" = 0 ] || return 0
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local list="" parts="" f made=0
    eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
    for f in "$parts"*.sources; do
        [ -f "$f" ] || continue
        sed -e 's/^Types:.*/Types: deb-src/I' "$f" > "$apt_dir/sources/$(basename "$f")"
        made=1
    done
    for f in "$list" "$parts"*.list; do
        [ -f "$f" ] && grep -q '^[[:space:]]*deb[[:space:]]' "$f" || continue
        sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" > "$apt_dir/sources/$(basename "$f" .list)-src.list"
        made=1
    done
    [ "$made" = 1 ] || { echo "no apt source to derive a deb-src entry from" >&2; exit 1; }
    # A source without source packages makes update fail; the others still count.
    apt-get "${apt_options[@]}" update >&2 || echo "apt-get update reported errors; trying the sources it got" >&2
    apt_ready=1
}

# fetch <package> <variable>: the newest source package the mirror has, unpacked
# once into $sources/<package>; its folder goes into <variable>. Status output
# goes to standard error only.
fetch() {
    local package="$1" folder="$sources/$1"
    if [ ! -d "$folder" ]; then
        prepare_apt
        local versions version got=0 dsc
        versions="$(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq)"
        # The newest version first; a mirror may lack the sources of some.
        for version in $versions; do
            rm -f "$sources/${package}_"*
            if (cd "$sources" && apt-get "${apt_options[@]}" source --download-only "$package=$version" >&2); then
                got=1
                break
            fi
        done
        [ "$got" = 1 ] || { echo "no source package of $package could be fetched" >&2; exit 1; }
        dsc=("$sources/${package}_"*.dsc)
        # Unpacked under another name first, so that an interrupted run leaves no
        # half folder that the next run would take for the whole.
        rm -rf "$folder.unpacking"
        dpkg-source --no-check -x "${dsc[0]}" "$folder.unpacking" >&2
        mv "$folder.unpacking" "$folder"
    fi
    printf -v "$2" '%s' "$folder"
}

fetch libpng1.6 png_src
fetch libjpeg-turbo jpeg_src

common=(-G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
quorvel_ccache "$(realpath "$(dirname "$0")/../..")"
common+=(--no-warn-unused-cli "${quorvel_launcher[@]}")

work="$top/image-lib-build"
rm -rf "$work"
mkdir -p "$work"
# quiet <command> ...: its output only when it fails.
quiet() {
    "$@" > "$work/output.log" 2>&1 || { cat "$work/output.log" >&2; exit 1; }
}

quiet cmake -S "$png_src" -B "$work/png" "${common[@]}" \
          -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
          -DZLIB_INCLUDE_DIR="$(dirname "$zlib")/../include" -DZLIB_LIBRARY="$zlib"
quiet cmake --build "$work/png"
quiet cmake --install "$work/png"

quiet cmake -S "$jpeg_src" -B "$work/jpeg" "${common[@]}" \
          -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
quiet cmake --build "$work/jpeg" --target jpeg-static
# Installing would build the programs too; take what the library needs by hand.
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$work/jpeg/jconfig.h" "$prefix/include/"
# JUCE defines JPEG_INTERNALS, which pulls in jpegint.h.
cp "$jpeg_src/jpegint.h" "$prefix/include/"
[ -f "$work/jpeg/jconfigint.h" ] && cp "$work/jpeg/jconfigint.h" "$prefix/include/"

rm -rf "$work"
