#!/usr/bin/env bash
# The Windows deliverables on a fresh machine: packages, the 64-bit and 32-bit
# cross builds, the Linux build the state round trips need, then the checks under
# Wine in an X server. The last line says "N passed, N failed".
#
#   tools/windows/run-windows-tests.sh
# Build folders: build-win64, build-win32, and the Linux build in
# QUORVEL_LINUX_BUILD (default build, the folder tools/build.sh makes; only the
# targets the round trips need are built there).
set -euo pipefail
cd "$(dirname "$0")/../.."

started=$SECONDS
phase() { echo "== $1 ($((SECONDS - started)) s)"; }

phase "packages"
bash tools/install-packages.sh
bash tools/windows/install-packages.sh

export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="$PWD"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

phase "64-bit build"
# 64-bit: every plug-in DLL and the probes.
cmake -S . -B build-win64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_WINDOWS_PROBES=ON "${launcher[@]}" >/dev/null
cmake --build build-win64

phase "32-bit build"
# 32-bit: the plug-in targets that exist only as 32-bit builds (named *_x86).
cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake \
    -DQUORVEL_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
x86_targets=($(python3 tests/windows/wine_tests.py --source . --list-targets | tr ' ' '\n' | grep '_x86_' || true))
if [ ${#x86_targets[@]} -gt 0 ]; then
    cmake --build build-win32 --target "${x86_targets[@]}"
fi

phase "Linux plug-ins"
# Linux: the same products' plug-ins and the probe, for state made on one side
# and read on the other.
linux="${QUORVEL_LINUX_BUILD:-build}"
if [ ! -f "$linux/build.ninja" ]; then
    cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
linux_targets=($(python3 tests/windows/wine_tests.py --source . --list-targets))
cmake --build "$linux" --target quorvel-plugin-probe "${linux_targets[@]}"

phase "tests under Wine"
xvfb-run -a -s "-screen 0 2560x1600x24" \
    python3 tests/windows/wine_tests.py --source . --win64 build-win64 --win32 build-win32 --linux "$linux"
