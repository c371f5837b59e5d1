#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or asan (Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer), everything or only the target given after
# it (`build.sh release tidewell`). Prints the build directory; the build's own output goes
# to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

config="${1:-release}"
target="${2:-}"
jobs="${JOBS:-$(nproc)}"
case "$config" in
  release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) dir=build/asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DTIDEWELL_SANITIZE=ON) ;;
  *) echo "build: unknown configuration '$config' (release or asan)" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" ${target:+--target "$target"} >&2
echo "$dir"
