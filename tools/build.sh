#!/usr/bin/env bash
# Configures and builds everything (plug-ins, test host, tests) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/common.sh

quorvel_ccache "$PWD"
quorvel_configure build -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build
