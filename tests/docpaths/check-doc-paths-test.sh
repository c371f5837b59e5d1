#!/usr/bin/env bash
# Runs the doc path check on the small tree beside this script and expects it to name the two
# missing paths its README holds, and nothing else.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
output=$("$here/../../scripts/check-doc-paths.sh" --root "$here" "$here/README.md" 2>&1)
status=$?
expected=(
  "check-doc-paths: README.md:3: game/Gone.h does not exist"
  "check-doc-paths: README.md:3: maps/Gone.tmj does not exist"
)
fail=0
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; fail=1; }
for line in "${expected[@]}"; do
  grep -qxF "$line" <<<"$output" || { echo "missing: $line"; fail=1; }
done
[ "$(wc -l <<<"$output")" -eq ${#expected[@]} ] || { echo "unexpected output:"; echo "$output"; fail=1; }
exit $fail
