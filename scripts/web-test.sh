#!/usr/bin/env bash
# Builds the browser build (./scripts/web.sh) and plays it in Debian's chromium as a phone
# (tests/web, driven by playwright-core from npm; no browser is downloaded). Installs
# chromium and the test's npm package when they are missing. JOBS (default 3) bounds the
# build; SKIP_WEB_BUILD=1 tests the build already in build/web.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-test: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
[ "${SKIP_WEB_BUILD:-0}" = 1 ] || ./scripts/web.sh >/dev/null
[ -f build/web/site/tidewell.wasm ] || { echo "web-test: no build in build/web (./scripts/web.sh)" >&2; exit 2; }
cd tests/web
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund >&2
exec node --test --test-concurrency=1 ./*.test.mjs
