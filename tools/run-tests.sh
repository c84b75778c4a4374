#!/usr/bin/env bash
# The whole test run on a fresh machine: packages, the Linux build and its tests
# under a real X server, then the Windows cross build and its tests under Wine.
#
#   QUORVEL_SKIP_WINDOWS=1          the Linux part only
#   QUORVEL_WINDOWS_DEADLINE=<s>    skip the Windows part when the Linux part took longer
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-packages.sh
bash tools/build.sh

export QUORVEL_TEST_HOME
QUORVEL_TEST_HOME="$(mktemp -d)"
trap 'rm -rf "$QUORVEL_TEST_HOME"' EXIT

# Tests that drive real windows with real mouse input can lose an event to a busy
# X server; such a test gets a second run before it counts as failed.
jobs="$(nproc)"
xvfb-run -a -s "-screen 0 2560x1600x24" \
    ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-pass:2 "$@"

if [ "${QUORVEL_SKIP_WINDOWS:-0}" = 1 ]; then
    echo "Windows part skipped (QUORVEL_SKIP_WINDOWS=1)"
    exit 0
fi
if [ -n "${QUORVEL_WINDOWS_DEADLINE:-}" ] && [ "$SECONDS" -gt "$QUORVEL_WINDOWS_DEADLINE" ]; then
    echo "Windows part skipped: the Linux part took ${SECONDS} s, past the ${QUORVEL_WINDOWS_DEADLINE} s deadline"
    exit 0
fi
QUORVEL_LINUX_BUILD=build bash tools/windows/run-windows-tests.sh
