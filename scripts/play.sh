#!/usr/bin/env bash
# Sets up a fresh machine, builds, and plays the game: in a window when there is a display,
# otherwise headless with the built-in autoplayer, reporting what happened.
# Extra arguments go to the game (see `tidewell --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
release=$(./scripts/build.sh release)
game="$release/app/tidewell"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --has-client >/dev/null 2>&1; then
  exec "$game" "$@"
fi
echo "play: no display; running headless with the autoplayer"
exec "$game" --headless --autoplay --seconds 180 "$@"
