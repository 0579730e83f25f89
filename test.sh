#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then runs each fuzz target briefly.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
tavro_ensure_packages
tavro_build
(cd "$TAVRO_BUILD" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
"$TAVRO_ROOT/scripts/fuzz.sh" "${TAVRO_FUZZ_SECONDS:-10}"
