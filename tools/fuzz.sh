#!/usr/bin/env bash
# Longer fuzzing runs than the test run's: tools/fuzz.sh [seconds per target, default 600]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
bash tests/fuzz/run-fuzzers.sh build/tests/fuzz/targets "${1:-600}"
