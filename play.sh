#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Options go to the game (see --help).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
tavro_ensure_packages
tavro_build
exec "$TAVRO_BUILD/tavro-lite" "$@"
