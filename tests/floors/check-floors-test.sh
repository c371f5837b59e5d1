#!/usr/bin/env bash
# Runs the floor check on the small tree beside this script and expects it to fail with each
# of the three faults the tree holds, and with nothing else.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
output=$("$here/../../scripts/check-floors.sh" --root "$here" --floors "$here/floors.txt" 2>&1)
status=$?
expected=(
  "check-floors: t/low/Below.h:3 includes t/high/Above.h, a floor above t/low"
  "check-floors: t/side/Beside.h:3 includes t/low/Below.h, on the same floor as t/side"
  "check-floors: t/stray/Lost.h is in no folder of $here/floors.txt"
)
fail=0
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; fail=1; }
for line in "${expected[@]}"; do
  grep -qxF "$line" <<<"$output" || { echo "missing: $line"; fail=1; }
done
[ "$(wc -l <<<"$output")" -eq ${#expected[@]} ] || { echo "unexpected output:"; echo "$output"; fail=1; }
exit $fail
