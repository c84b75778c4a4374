#!/usr/bin/env bash
# run-fuzzers.sh <fuzz build dir> <seconds per target>
# Each target first replays its saved regression inputs (every folder under
# regressions/<area>), then fuzzes from its seed corpus (copied, so the committed
# corpus stays as it is) for the given time. An input that breaks a target is saved
# in regressions/<area>/must-not-crash; a state document that, once the fault is
# mended, rightly stays refused belongs in regressions/state/refused.
set -euo pipefail
bin="$1"
seconds="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for pair in state:fuzz_state_document update:fuzz_update_reply settings:fuzz_settings_text; do
    area="${pair%%:*}"
    target="$bin/${pair#*:}"

    regressions=()
    [ -d "$here/regressions/$area" ] && mapfile -t regressions < <(find "$here/regressions/$area" -type f | sort)
    if [ "${#regressions[@]}" -gt 0 ]; then
        "$target" -runs=0 "${regressions[@]}" >"$work/$area-regressions.log" 2>&1 \
            || { echo "FAIL $area: a regression input fails again"; cat "$work/$area-regressions.log"; status=1; continue; }
    fi

    mkdir -p "$work/$area" "$work/artifacts-$area"
    cp "$here/corpus/$area"/* "$work/$area"/ 2>/dev/null || true
    dictionary=()
    [ -f "$here/$area.dict" ] && dictionary=(-dict="$here/$area.dict")
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 "${dictionary[@]}" \
        -artifact_prefix="$work/artifacts-$area/" "$work/$area" >"$work/$area.log" 2>&1; then
        execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$area.log" | grep -o '[0-9]*$' || true)"
        [ -n "$execs" ] || execs="$(grep -oE '#[0-9]+' "$work/$area.log" | tail -1 | tr -d '#')"
        echo "ok   $area: ${seconds}s, ${execs:-?} runs, corpus $(ls "$work/$area" | wc -l) inputs"
    else
        echo "FAIL $area: the fuzzer found an input that breaks the parser:"
        tail -40 "$work/$area.log"
        for crash in "$work/artifacts-$area"/*; do
            [ -e "$crash" ] && mkdir -p "$here/regressions/$area/must-not-crash" \
                && cp "$crash" "$here/regressions/$area/must-not-crash/" \
                && echo "saved $(basename "$crash") in tests/fuzz/regressions/$area/must-not-crash/"
        done
        status=1
    fi
done
exit $status
