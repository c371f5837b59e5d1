#!/usr/bin/env bash
# Sets up a fresh machine, builds, and plays the game: in a window when there is a display,
# otherwise headless with the built-in autoplayer from the boot scene on, printing a line per
# finished stage and a summary. Extra arguments go to the game (see `tidewell --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
release=$(./scripts/build.sh release)
game="$release/app/tidewell"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --has-client >/dev/null 2>&1; then
  exec "$game" "$@"
fi
echo "play: no display; running headless with the autoplayer"
# Twenty minutes of game time: both levels of the campaign and one arena run, unless the
# arguments say otherwise.
bound=(--seconds 1200)
for arg in "$@"; do
  case "$arg" in --seconds|--frames) bound=() ;; esac
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
"$game" --headless --autoplay "${bound[@]}" "$@" | tee "$log"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || exit "$status"
if ! grep -q '^stage ' "$log"; then
  echo "play: nothing was played: no stage finished in the run" >&2
  exit 2
fi
