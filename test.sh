#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
tavro_ensure_packages
tavro_build
cd "$TAVRO_BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
