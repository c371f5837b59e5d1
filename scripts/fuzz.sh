#!/usr/bin/env bash
# Builds the libFuzzer harnesses (build/fuzz, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, in parallel:
#
#   scripts/fuzz.sh                    20 seconds each (what CI runs)
#   scripts/fuzz.sh --minutes 30       a longer run
#   scripts/fuzz.sh --seconds 60 tiled_map gltf
#
# Harnesses: tiled_map, tree_loader, input_script, gltf. Each starts from the seed corpus
# (the assets and test files of its format, fuzz/seeds/<harness> and the regression files
# in tests/data/fuzz/<harness>) and keeps what it learns in build/fuzz/corpus/<harness>.
# A finding (crash, sanitizer report, leak, timeout, memory blow-up) is written to
# build/fuzz/findings/<harness>/; the script then names it and exits 1. Turn each finding
# into a small regression file in tests/data/fuzz/<harness>/, which FuzzRegressionTest loads.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
jobs="${JOBS:-4}"
harnesses=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --minutes) seconds=$(( $2 * 60 )); shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done
[ ${#harnesses[@]} -gt 0 ] || harnesses=(tiled_map tree_loader input_script gltf)
# At most 4 harnesses at once: the machine is shared.
[ "$jobs" -le 4 ] || jobs=4

dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_FUZZ=ON >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$dir" -j "${JOBS:-4}" --target "${targets[@]}" >&2

# The seed files of each format, gathered into one folder per harness.
seed_patterns() {
  case "$1" in
    tiled_map) echo "assets/maps/*.tmj tests/data/**/*.tmj" ;;
    tree_loader) echo "assets/scenes/*.json assets/templates/**/*.json assets/data/*.json assets/anim/**/*.json
                       assets/materials/**/*.json assets/meshes/*.json assets/maps/pieces/*.json tests/data/**/scenes/*.json" ;;
    input_script) echo "" ;;
    gltf) echo "assets/models/**/*.gltf assets/models/**/*.glb tests/data/**/*.gltf tests/data/**/*.glb" ;;
    *) echo "fuzz: no harness named $1 (tiled_map, tree_loader, input_script, gltf)" >&2; exit 2 ;;
  esac
}

shopt -s globstar nullglob
for h in "${harnesses[@]}"; do
  seeds="$dir/seeds/$h"
  rm -rf "$seeds" "$dir/findings/$h"
  mkdir -p "$seeds" "$dir/corpus/$h" "$dir/findings/$h" "$dir/logs"
  # shellcheck disable=SC2046
  for f in $(seed_patterns "$h") fuzz/seeds/"$h"/* tests/data/fuzz/"$h"/*; do
    [ -f "$f" ] && cp "$f" "$seeds/$(echo "$f" | tr '/' '_')"
  done
done

run() {
  local h="$1"
  "$dir/fuzz/fuzz_$h" "$dir/corpus/$h" "$dir/seeds/$h" \
    -dict="fuzz/$h.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$h/" >"$dir/logs/$h.log" 2>&1 || true
}

running=0
for h in "${harnesses[@]}"; do
  run "$h" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

status=0
for h in "${harnesses[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/logs/$h.log" | grep -o '[0-9]*$' | tail -1)
  findings=("$dir/findings/$h"/*)
  if [ ${#findings[@]} -gt 0 ]; then
    echo "fuzz: $h: ${runs:-?} executions in ${seconds} s, FINDINGS: ${findings[*]} (log: $dir/logs/$h.log)"
    status=1
  elif [ -z "$runs" ]; then
    echo "fuzz: $h: did not finish (log: $dir/logs/$h.log)"
    status=1
  else
    echo "fuzz: $h: $runs executions in ${seconds} s, no finding"
  fi
done
exit $status
