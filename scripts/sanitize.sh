#!/usr/bin/env bash
# Builds the project and its tests with the address, undefined-behaviour and leak sanitizers in
# build-asan/, then runs the whole test suite there. Any report fails the run: undefined behaviour
# aborts (no recovery), ASan and LeakSanitizer abort on their first finding. ASan and
# LeakSanitizer write their reports to build-asan/sanitizer-reports/, one file per process that
# found something, so a finding in a program a test starts (the game binary, the driver) fails
# the run too, even where the test reads only that program's output; each is printed at the
# end. UBSan reports on standard error (GCC's combined runtime has no report file for it) and
# ends the process by abort, which no test takes for a normal end.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVRO_ASAN_BUILD:-$root/build-asan}"
jobs="${TAVRO_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
reports="$build/sanitizer-reports"
# GCC's -Wmaybe-uninitialized misfires inside libstdc++'s <regex> under this instrumentation.
if [[ " $* " != *"CMAKE_CXX_COMPILER=clang"* ]] && ! "${CXX:-c++}" --version 2>/dev/null | grep -q clang; then
    flags+=" -Wno-maybe-uninitialized"
fi

# Set before the build too: it runs the sanitized art generator and test discovery. Every
# process started from here, tests and the programs they start, inherits them.
mkdir -p "$reports"
rm -f "$reports"/*
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
          -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
          -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" "$@"
fi
status=0
cmake --build "$build" --parallel "$jobs" || status=$?

if [[ "$status" -eq 0 ]]; then
    cd "$build"
    ctest --output-on-failure --parallel "$jobs" --timeout 600 || status=$?
fi

shopt -s nullglob
found=("$reports"/*)
if (( ${#found[@]} > 0 )); then
    for report in "${found[@]}"; do
        echo "=== sanitizer report: $report" >&2
        cat "$report" >&2
    done
    echo "sanitizers: ${#found[@]} report(s), listed above" >&2
    [[ "$status" -eq 0 ]] && status=1
elif [[ "$status" -eq 0 ]]; then
    echo "sanitizers: the whole suite ran with nothing reported"
fi
exit "$status"
