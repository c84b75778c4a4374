# shellcheck shell=bash
# What the build and test scripts share; sourced, never run:
#   source "$(dirname "$0")/lib/common.sh"
# Status lines go to standard error, so that nothing a script prints can end up
# in a value another script captures from its standard output.

# The virtual X server the tests' windows, menus and dialogs need:
#   "${quorvel_xvfb[@]}" <command> ...
quorvel_xvfb=(xvfb-run -a -s "-screen 0 2560x1600x24")

quorvel_status() { echo "$*" >&2; }

# quorvel_ccache <source folder>: compile through ccache where it is installed.
# Sets quorvel_launcher to the CMake arguments for it (empty without ccache). The
# base folder makes the cached paths relative, so two clones share the cache.
quorvel_ccache() {
    export CCACHE_SLOPPINESS=time_macros
    export CCACHE_BASEDIR="$1"
    quorvel_launcher=()
    if command -v ccache > /dev/null; then
        quorvel_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
}

# quorvel_made_here <build folder>: whether its CMake cache is this clone's (the
# current folder's); a build folder copied or moved from another clone would send
# the build there.
quorvel_made_here() {
    local made_for
    [ -f "$1/CMakeCache.txt" ] || return 1
    made_for="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt")"
    [ -n "$made_for" ] && [ "$(realpath -m "$made_for")" = "$(realpath .)" ]
}

# quorvel_configure <build folder> <CMake arguments> ...: configures the project
# in the current folder with Ninja, through ccache after quorvel_ccache; a build
# folder made for another clone is configured afresh.
quorvel_configure() {
    local build="$1"
    shift
    if [ -f "$build/CMakeCache.txt" ] && ! quorvel_made_here "$build"; then
        quorvel_status "$build was configured for another clone: configuring it afresh"
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
    cmake -S . -B "$build" -G Ninja "${quorvel_launcher[@]}" "$@"
}

quorvel_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# quorvel_apt_install <package> ...: installs those that are not installed yet.
# Waits for another apt or dpkg to finish rather than failing on its lock.
quorvel_apt_install() {
    local package missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null)" = "install ok installed" ] \
            || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    quorvel_status "installing ${missing[*]}"
    quorvel_as_root apt-get -o DPkg::Lock::Timeout=900 update >&2
    quorvel_as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}" >&2
}
