#!/usr/bin/env bash
# Installs what is missing, builds the game (not the tests), and starts it. Options go to the game (see --help).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
tavro_ensure_packages
tavro_build "${TAVRO_PLAY_TARGETS[@]}"
exec "$TAVRO_BUILD/tavro-lite" "$@"
