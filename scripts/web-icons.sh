#!/usr/bin/env bash
# Draws the browser build's home-screen icons with `tidewell icons` (the player's model, as
# the skin shop shows it) into web/page/icon-192.png and icon-512.png. Needs the desktop
# build (./scripts/build.sh release) and a display; Xvfb serves (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
TIDEWELL="${TIDEWELL:-build/release/app/tidewell}"
[ -x "$TIDEWELL" ] || { echo "web-icons: no $TIDEWELL (./scripts/build.sh release)" >&2; exit 2; }
run=("$TIDEWELL")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a "$TIDEWELL")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for size in 192 512; do
  "${run[@]}" icons --size "$size" --out "$tmp/$size" >/dev/null
  cp "$tmp/$size/sprites/skins/Body.png" "web/page/icon-$size.png"
done
echo "web/page/icon-192.png web/page/icon-512.png"
