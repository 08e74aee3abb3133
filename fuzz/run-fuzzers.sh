#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for a fixed time, each from a fresh copy
# of its seed corpus in the build folder, so new inputs never land in the source
# tree. Exits non-zero when any program found a crash, a hang or a leak; the
# input that caused it is kept under <build>/fuzz-artifacts/<program>/.
# Usage: fuzz/run-fuzzers.sh BUILD_DIR SECONDS_PER_PROGRAM
set -uo pipefail

build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
programs=(fuzz_wav fuzz_language fuzz_urldecode fuzz_programcommand fuzz_zirpalink fuzz_icsimport)

failed=()
summary=()
for p in "${programs[@]}"; do
    corpus=$build/fuzz-corpus/$p
    artifacts=$build/fuzz-artifacts/$p
    log=$build/fuzz-logs/$p.log
    rm -rf "$corpus" "$artifacts"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    cp "$here/corpus/$p"/* "$corpus"/
    options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
             -artifact_prefix="$artifacts/")
    [ -f "$here/$p.dict" ] && options+=(-dict="$here/$p.dict")

    echo "== $p: $seconds s from $(ls "$corpus" | wc -l) seed inputs"
    if "$build/fuzz/$p" "${options[@]}" "$corpus" >"$log" 2>&1; then
        result=clean
    else
        result="FOUND A PROBLEM (see $log and $artifacts/)"
        failed+=("$p")
        tail -n 40 "$log"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=("$p: ${runs:-?} runs, corpus $(ls "$corpus" | wc -l) inputs, $result")
done

printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
