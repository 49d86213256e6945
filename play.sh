#!/usr/bin/env bash
# Sets up, builds the optimised game and starts it; every argument goes to the game (./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"

needs_display=true
for arg in "$@"; do
    case $arg in
    --headless | --help | -h | --version) needs_display=false ;;
    esac
done
if $needs_display && [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "play: no display (DISPLAY and WAYLAND_DISPLAY are empty); run headless with ./play.sh --headless --script FILE" >&2
    exit 1
fi

tools/setup.sh
cmake --preset release
if ! ninja -C build/release -t targets all | grep -q '^velmora:'; then
    echo "play: this checkout has no game executable yet (no 'velmora' target)" >&2
    exit 1
fi
cmake --build --preset release --target velmora content
exec build/release/velmora "$@"
