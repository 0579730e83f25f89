#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in build-fuzz/, then runs each for SECONDS (default 60). Prints one line per
# target; each target's full output is in build-fuzz/<target>.log, the build's in
# build-fuzz/build.log. Exits non-zero when a target finds a crash; the crashing input is left
# in build-fuzz/artifacts/.
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
targets=(fuzz_envelope_decode fuzz_scrambler_restore fuzz_bounded_json fuzz_json_files fuzz_json_replies_and_data fuzz_launch_options
         fuzz_page_build)

mkdir -p "$build/artifacts"
build_log="$build/build.log"
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
             -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRO_FUZZ=ON -DTAVRO_BUILD_TESTS=OFF &&
       cmake --build "$build" --parallel "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${targets[@]}"; } >"$build_log" 2>&1; then
    echo "fuzz targets: the build failed (full output in $build_log):" >&2
    tail -n 30 "$build_log" >&2
    exit 1
fi

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    log="$build/$target.log"
    mkdir -p "$corpus"
    result=0
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$corpus" >"$log" 2>&1 || result=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    inputs="$(find "$corpus" -type f | wc -l)"
    if [[ "$result" -eq 0 ]]; then
        echo "$target: ${runs:-?} runs in ${seconds} s, $inputs inputs in the corpus, no crash"
    else
        status=1
        artefact="$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)"
        echo "$target: FAILED (exit $result) after ${runs:-?} runs; input: ${artefact:-none written}; log: $log" >&2
        tail -n 40 "$log" >&2
    fi
done
exit "$status"
