#!/usr/bin/env bash
# The long runs of the reliability checks, on the release and the sanitizer build:
#
#   scripts/reliability.sh                          300 kills, 20 runs in a row
#   scripts/reliability.sh --kills 500 --determinism 50
#
# The kill campaign (KillCampaignTest) kills headless runs and the progress tool at random
# moments and checks the store after each kill; the determinism check (EventsFileTest) plays
# one seed and one input script again and again and compares the events files byte for byte.
# CI runs both with fewer rounds (36 kills, 3 runs); scripts/fuzz.sh runs the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=300
runs=20
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --determinism) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "reliability: unknown option $1" >&2; exit 2 ;;
  esac
done

filter='--gtest_filter=KillCampaignTest.*:EventsFileTest.RunAfterRun*'
status=0
for config in release asan; do
  build=$(./scripts/build.sh "$config")
  log="$build/reliability.log"
  if TIDEWELL_KILLS="$kills" TIDEWELL_DETERMINISM_RUNS="$runs" ASAN_OPTIONS=detect_leaks=1 \
      "$build/tests/tidewell_tests" "$filter" >"$log" 2>&1; then
    result="passed"
  else
    result="FAILED (see $log)"
    status=1
  fi
  echo "reliability: $config: $(grep 'kill campaign' "$log" || echo 'no kill campaign line'); $runs runs in a row of each input: $result"
done
exit $status
