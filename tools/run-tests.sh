#!/usr/bin/env bash
# The whole test run on a fresh machine: packages, build, then every test under a
# real X server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-packages.sh
bash tools/build.sh

export QUORVEL_TEST_HOME
QUORVEL_TEST_HOME="$(mktemp -d)"
trap 'rm -rf "$QUORVEL_TEST_HOME"' EXIT

jobs="$(nproc)"
xvfb-run -a -s "-screen 0 2560x1600x24" \
    ctest --test-dir build --output-on-failure -j "$jobs" "$@"
