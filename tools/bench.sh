#!/usr/bin/env bash
# The benchmarks: builds the two benchmark programs (and the plug-in files they
# load) into build-bench/, runs them under a private X server and writes the table
# of figures, each against its floor measured in the same run, to
# build-bench/bench-results.md (and to stdout).
#
#   tools/bench.sh                     every figure, 15 repetitions each
#   tools/bench.sh --quick             5 short repetitions: a first look
#   tools/bench.sh --only repaint      one figure (open, memory, realtime, state,
#                                      repaint, process, load), or one product of
#                                      it: --only open/Velmora, --only process/Ystel/VST
#   tools/bench.sh --repetitions 31
#   tools/bench.sh --build-times       instead: clean configure + build without ccache,
#                                      on 2 cores (taskset) and on all cores, then
#                                      the test run; to build-bench/build-times.md
#
# Nothing here passes or fails: the figures are for reading.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/common.sh
source_dir="$PWD"
build="${QUORVEL_BENCH_BUILD:-build-bench}"

machine()
{
    echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "- CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) logical cores"
    echo "- Memory: $(free -g | awk '/^Mem:/ { print $2 " GiB" }')"
    echo "- System: $(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r), $(g++ --version | head -1)"
    echo "- Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
}

if [ "${1:-}" = "--build-times" ]; then
    out="$build/build-times.md"
    mkdir -p "$build"
    all="$(nproc)"
    {
        echo "## Clean build and test time"
        echo
        machine
        echo
        echo "| cores | configure | build | tests (ctest) |"
        echo "|---|---:|---:|---:|"
    } > "$out"

    for cores in 2 "$all"; do
        dir="$build-clean-$cores"
        rm -rf "$dir"
        cpus="0-$((cores - 1))"
        start=$(date +%s.%N)
        CCACHE_DISABLE=1 taskset -c "$cpus" cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release > "$build/clean-$cores.configure.log" 2>&1
        configured=$(date +%s.%N)
        build_status=""
        CCACHE_DISABLE=1 taskset -c "$cpus" ninja -C "$dir" -j "$cores" > "$build/clean-$cores.build.log" 2>&1 \
            || build_status=" (failed: $build/clean-$cores.build.log)"
        built=$(date +%s.%N)
        test_home="$(mktemp -d)"
        QUORVEL_TEST_HOME="$test_home" taskset -c "$cpus" "${quorvel_xvfb[@]}" \
            ctest --test-dir "$dir" -j "$cores" > "$build/clean-$cores.test.log" 2>&1 || true
        tested=$(date +%s.%N)
        rm -rf "$test_home"

        printf '| %s | %.0f s | %.0f s%s | %.0f s (%s) |\n' "$cores" \
            "$(awk "BEGIN { print $configured - $start }")" "$(awk "BEGIN { print $built - $configured }")" "$build_status" \
            "$(awk "BEGIN { print $tested - $built }")" "$(grep -E 'tests passed|tests failed' "$build/clean-$cores.test.log" | tail -1)" >> "$out"

        # What dominates: the longest steps of the build, from ninja's own log.
        {
            echo
            echo "Longest build steps on $cores cores (seconds):"
            echo
            awk 'NR > 1 { printf "%.1f %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" | sort -rn | head -12 \
                | sed "s|^|    |"
        } >> "$out.steps"
    done
    cat "$out.steps" >> "$out"
    rm -f "$out.steps"
    cat "$out"
    exit 0
fi

quorvel_ccache "$source_dir"

quorvel_configure "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target quorvel-bench-panel quorvel-bench-host >&2

out="$build/bench-results.md"
{
    echo "## Benchmark figures"
    echo
    machine
    echo "- Arguments: ${*:-(none)}"
} > "$out"

"${quorvel_xvfb[@]}" "$build/tools/bench/quorvel-bench-panel" "$@" >> "$out"
"${quorvel_xvfb[@]}" "$build/tools/bench/quorvel-bench-host" "$@" >> "$out"
echo "- Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out"

cat "$out"
