#!/usr/bin/env bash
# Installs what is missing, builds, runs each fuzz target briefly, runs every test, then runs
# every test again under the address, undefined-behaviour and leak sanitizers.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
tavro_ensure_packages
tavro_build
"$TAVRO_ROOT/scripts/fuzz.sh" "${TAVRO_FUZZ_SECONDS:-10}"
cd "$TAVRO_BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
if [[ "${TAVRO_SANITIZE:-1}" != 0 ]]; then
    "$TAVRO_ROOT/scripts/sanitize.sh"
fi
