#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or asan (Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer). Prints the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."

config="${1:-release}"
jobs="${JOBS:-$(nproc)}"
case "$config" in
  release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) dir=build/asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DTIDEWELL_SANITIZE=ON) ;;
  *) echo "build: unknown configuration '$config' (release or asan)" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" >&2
echo "$dir"
