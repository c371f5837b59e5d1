#!/usr/bin/env bash
# Installs what the browser build and its tests need, when it is missing: Debian's emscripten
# and the packages scripts/web.sh builds the wasm dependencies with, Debian's chromium and
# node, and the tests' npm packages (`npm ci` in tests/web, from its lock file; no browser is
# downloaded). scripts/test.sh and scripts/web-test.sh call it.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  emscripten python3 cmake build-essential dpkg-dev tcl xz-utils
  nlohmann-json3-dev libstb-dev libtinygltf-dev libbullet-dev libsqlite3-dev zlib1g-dev
  chromium
)

die() { echo "web-setup: $*" >&2; exit 2; }

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Any node and npm on the PATH do (a machine may have its own, which Debian's npm conflicts with).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-setup: installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || die "apt-get update failed"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 || die "could not install ${missing[*]}"
fi
command -v emcc >/dev/null || die "emcc not found after installing emscripten"
command -v chromium >/dev/null || die "chromium not found after installing it"

if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund >&2) || die "npm ci in tests/web failed"
fi
