#!/usr/bin/env bash
# The whole test run on a fresh machine: packages, the Linux build and its tests
# under a real X server, then the Windows cross build and its tests under Wine.
#
#   QUORVEL_SKIP_WINDOWS=1          the Linux part only
#   QUORVEL_WINDOWS_DEADLINE=<s>    skip the Windows part when the Linux part took longer
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/common.sh

bash tools/install-packages.sh
bash tools/build.sh

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUORVEL_TEST_HOME="$work/home"
mkdir "$QUORVEL_TEST_HOME"

# Tests that drive real windows with real mouse input can lose an event to a busy
# X server; such a test gets a second run before it counts as failed. The run
# names every test that needed it, so that one turning flaky shows in every run.
status=0
"${quorvel_xvfb[@]}" ctest --test-dir build --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" \
    | tee "$work/ctest.log" || status=$?

# ctest prints one result line per run of a test: two lines mean a second run.
awk '
    match($0, /Test +#[0-9]+: [^ ]+ /) {
        split(substr($0, RSTART, RLENGTH), part, ": ")
        name = substr(part[2], 1, length(part[2]) - 1)
        if (!(name in runs)) order[++count] = name
        runs[name]++
        last[name] = ($0 ~ / Passed /) ? "passed" : "failed"
    }
    END {
        for (i = 1; i <= count; i++) {
            name = order[i]
            if (runs[name] < 2) continue
            if (last[name] == "passed") flaky = flaky " " name
            else failed = failed " " name
        }
        if (flaky == "" && failed == "") print "No test needed a second run."
        if (flaky != "") print "Passed only on their second run:" flaky
        if (failed != "") print "Failed on both runs:" failed
    }' "$work/ctest.log"
[ "$status" = 0 ] || exit "$status"

if [ "${QUORVEL_SKIP_WINDOWS:-0}" = 1 ]; then
    quorvel_status "Windows part skipped (QUORVEL_SKIP_WINDOWS=1)"
    exit 0
fi
if [ -n "${QUORVEL_WINDOWS_DEADLINE:-}" ] && [ "$SECONDS" -gt "$QUORVEL_WINDOWS_DEADLINE" ]; then
    quorvel_status "Windows part skipped: the Linux part took ${SECONDS} s, past the ${QUORVEL_WINDOWS_DEADLINE} s deadline"
    exit 0
fi
QUORVEL_LINUX_BUILD=build bash tools/windows/run-windows-tests.sh
