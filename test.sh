#!/usr/bin/env bash
# Installs what is missing, builds, runs each fuzz target briefly, then runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
tavro_ensure_packages
tavro_build
"$TAVRO_ROOT/scripts/fuzz.sh" "${TAVRO_FUZZ_SECONDS:-10}"
cd "$TAVRO_BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
