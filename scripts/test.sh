#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: the release build, then the browser
# build and its tests in Debian's chromium (scripts/web-test.sh), then the release build's
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz harness for
# 20 seconds (scripts/fuzz.sh; scripts/reliability.sh and fuzz.sh --minutes N run longer).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
./scripts/web-setup.sh
jobs="${JOBS:-$(nproc)}"

release=$(./scripts/build.sh release)
ctest --test-dir "$release" -j "$jobs" --output-on-failure

# The browser tests compare the browser's game events with the release build's.
JOBS="$jobs" ./scripts/web-test.sh

asan=$(./scripts/build.sh asan)
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$asan" -j "$jobs" --output-on-failure -LE slow

JOBS="$jobs" ./scripts/fuzz.sh --seconds 20

echo "test: all tests passed"
