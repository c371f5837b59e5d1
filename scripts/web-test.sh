#!/usr/bin/env bash
# Builds the browser build (./scripts/web.sh) and plays it in Debian's chromium as a phone
# (tests/web, driven by playwright-core from npm; no browser is downloaded). Installs what
# is missing with scripts/web-setup.sh. JOBS (default 3) bounds the build; SKIP_WEB_BUILD=1
# tests the build already in build/web.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web-setup.sh
[ "${SKIP_WEB_BUILD:-0}" = 1 ] || ./scripts/web.sh >/dev/null
[ -f build/web/site/tidewell.wasm ] || { echo "web-test: no build in build/web (./scripts/web.sh)" >&2; exit 2; }
cd tests/web
exec node --test --test-concurrency=1 ./*.test.mjs
