#!/usr/bin/env bash
# The Windows deliverables on a fresh machine: packages, the 64-bit and 32-bit
# cross builds, the Linux build the state round trips need, the shipped files in
# one folder, then the checks under Wine in an X server. The checks end with
# "N passed, N failed"; the run ends by naming the folder of the shipped files.
#
#   tools/windows/run-windows-tests.sh
# Build folders: build-win64, build-win32, and the Linux build in
# QUORVEL_LINUX_BUILD (default build, the folder tools/build.sh makes; only the
# targets the round trips need are built there).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/common.sh

started=$SECONDS
phase() { quorvel_status "== $1 ($((SECONDS - started)) s)"; }

phase "packages"
bash tools/install-packages.sh
bash tools/windows/install-packages.sh

quorvel_ccache "$PWD"

phase "64-bit build"
# 64-bit: every plug-in DLL and the probes.
quorvel_configure build-win64 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_WINDOWS_PROBES=ON >/dev/null
cmake --build build-win64

phase "32-bit build"
# 32-bit: the plug-in targets that exist only as 32-bit builds (named *_x86).
quorvel_configure build-win32 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake -DQUORVEL_BUILD_TESTS=OFF >/dev/null
x86_targets=($(python3 tests/windows/wine_tests.py --source . --win32 build-win32 --list-targets | tr ' ' '\n' | grep '_x86_' || true))
if [ ${#x86_targets[@]} -gt 0 ]; then
    cmake --build build-win32 --target "${x86_targets[@]}"
fi

phase "Linux plug-ins"
# Linux: the same products' plug-ins and the probe, for state made on one side
# and read on the other.
linux="${QUORVEL_LINUX_BUILD:-build}"
if [ ! -f "$linux/build.ninja" ] || ! quorvel_made_here "$linux"; then
    quorvel_configure "$linux" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
linux_targets=($(python3 tests/windows/wine_tests.py --source . --win64 build-win64 --list-targets))
cmake --build "$linux" --target quorvel-plugin-probe "${linux_targets[@]}"

phase "the shipped files"
# Together in one folder, without debug symbols: every 64-bit plug-in, and the
# 32-bit builds of the *_x86 targets (their 64-bit builds are for the tests only).
deliverables=build-win64/deliverables
rm -rf "$deliverables"
mkdir -p "$deliverables"
for target_format in $(python3 tests/windows/wine_tests.py --source . --win64 build-win64 --list-targets); do
    target="${target_format%_*}"
    case "${target_format##*_}" in
        VST3) file="VST3/$target.vst3/Contents/x86_64-win/$target.vst3" name="$target.vst3" ;;
        VST) file="VST/$target.dll" name="$target.dll" ;;
        AAX) file="AAX/$target.aaxdll" name="$target.aaxdll" ;;
    esac
    case "$target" in
        *_x86) build=build-win32 strip=i686-w64-mingw32-strip ;;
        *) build=build-win64 strip=x86_64-w64-mingw32-strip ;;
    esac
    "$strip" --strip-all -o "$deliverables/$name" "$build/builds/${target}_artefacts/Release/$file"
done

phase "tests under Wine"
status=0
"${quorvel_xvfb[@]}" python3 tests/windows/wine_tests.py --source . --win64 build-win64 --win32 build-win32 \
    --linux "$linux" --deliverables "$deliverables" || status=$?
quorvel_status "The Windows plug-ins, ready to ship: $PWD/$deliverables"
exit "$status"
