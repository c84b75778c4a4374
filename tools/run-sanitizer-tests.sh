#!/usr/bin/env bash
# The test suite in a sanitizer build of everything, JUCE included:
#   bash tools/run-sanitizer-tests.sh address   # AddressSanitizer + UBSan + leak checking
#   bash tools/run-sanitizer-tests.sh thread    # ThreadSanitizer
# Each builds into build-<sanitizer>/ and runs ctest there under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/common.sh
kind="${1:?address or thread}"
shift

bash tools/install-packages.sh

quorvel_ccache "$PWD"

# The fuzz targets are sanitizer builds of their own already.
quorvel_configure "build-$kind" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE="$kind" -DQUORVEL_FUZZ=OFF
# Niced and four jobs by default: the machine is often shared with other builds.
nice -n 10 cmake --build "build-$kind" -j "${QUORVEL_BUILD_JOBS:-4}"

asan_common="abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/tsan.supp:halt_on_error=0:second_deadlock_stack=1"

run_ctest() {
    "${quorvel_xvfb[@]}" ctest --test-dir "build-$kind" --output-on-failure -j "$(nproc)" "$@"
}

if [ "$kind" = address ]; then
    # Leak checking everywhere but in the processes that load the built plug-in
    # libraries: there LeakSanitizer's own thread tracer crashes at exit once a
    # plug-in library with threads of its own has been unloaded.
    status=0
    ASAN_OPTIONS="detect_leaks=1:$asan_common" run_ctest -LE loads_plugins "$@" || status=1
    ASAN_OPTIONS="detect_leaks=0:$asan_common" run_ctest -L loads_plugins "$@" || status=1
    exit $status
fi
run_ctest "$@"
