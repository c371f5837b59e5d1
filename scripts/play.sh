#!/usr/bin/env bash
# Sets up a fresh machine, builds, and plays the game: in a window when there is a display,
# otherwise headless with the built-in autoplayer from the boot scene on, printing a line per
# finished stage and a summary. Extra arguments go to the game (see `tidewell --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
# Only the game itself is built, its output kept in a file and shown when the build fails.
build_log=$(mktemp)
log=$(mktemp)
trap 'rm -f "$build_log" "$log"' EXIT
echo "play: building the game"
if ! release=$(./scripts/build.sh release tidewell 2>"$build_log"); then
  tail -n 30 "$build_log" >&2
  echo "play: the build failed (its last lines are above)" >&2
  exit 2
fi
game="$release/app/tidewell"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --has-client >/dev/null 2>&1; then
  rm -f "$build_log" "$log"
  exec "$game" "$@"
fi
echo "play: no display; running headless with the autoplayer"
# 90 minutes of game time: the six levels of the campaign (with time to play a level again after
# a loss) and one arena run, unless the arguments say otherwise.
bound=(--seconds 5400)
for arg in "$@"; do
  case "$arg" in --seconds|--frames) bound=() ;; esac
done
set +e
"$game" --headless --autoplay "${bound[@]}" "$@" | tee "$log"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || exit "$status"
if ! grep -q '^stage ' "$log"; then
  echo "play: nothing was played: no stage finished in the run" >&2
  exit 2
fi
