# Shared by play.sh and test.sh: install missing Debian packages, then configure and build.
set -euo pipefail

TAVRO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAVRO_BUILD="${TAVRO_BUILD:-$TAVRO_ROOT/build}"

tavro_missing_packages() {
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$pkg"
        fi
    done < "$TAVRO_ROOT/scripts/packages.txt"
}

tavro_ensure_packages() {
    local missing
    missing="$(tavro_missing_packages | tr '\n' ' ')"
    missing="${missing% }"
    [[ -z "$missing" ]] && return 0
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "These Debian packages are missing: $missing" >&2
        echo "Install them as root, then run this command again:" >&2
        echo "  sudo apt-get install -y $missing" >&2
        exit 1
    fi
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
}

# tavro_build [TARGET...]: configures once, then builds the given targets (all when none).
tavro_build() {
    if [[ ! -f "$TAVRO_BUILD/build.ninja" ]]; then
        cmake -S "$TAVRO_ROOT" -B "$TAVRO_BUILD" -G Ninja
    fi
    local targets=()
    if (( $# > 0 )); then targets=(--target "$@"); fi
    cmake --build "$TAVRO_BUILD" --parallel "$(nproc)" "${targets[@]}"
}

# What playing needs: the game and the pictures and sounds the art generator makes.
TAVRO_PLAY_TARGETS=(tavro-lite tavro_art)
