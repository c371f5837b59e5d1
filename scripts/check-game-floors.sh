#!/usr/bin/env bash
# Checks that game code includes only downward: every game folder stands on a floor of
# game/floors.txt (bottom first; folders on one line share a floor), and no source includes
# a header of a floor above its own. A folder with sources that the list does not place
# fails too. Prints each offending include; exits 1 if any. Another tree with a floors file
# at its top (tree/floors.txt) is checked the same way when that file is given.
# Usage: scripts/check-game-floors.sh [floors-file [root]]
#   root: the checkout to look at (default: this one); the floors file is named from it.
set -euo pipefail
cd "${2:-$(dirname "$0")/..}"
floors="${1:-game/floors.txt}"
tree="$(dirname "$floors")"

grep -rnoE "#include \"$tree/[^\"]+\"" --include='*.h' --include='*.cpp' "$tree" |
  awk -v floors="$floors" '
    BEGIN {
      level = 0
      while ((getline line < floors) > 0) {
        sub(/#.*/, "", line)
        n = split(line, names, /[ \t]+/)
        used = 0
        for (i = 1; i <= n; i++) if (names[i] != "") { floor_of[names[i]] = level; used = 1 }
        if (used) level++
      }
      if (level == 0) { print "check-game-floors: no floors in " floors > "/dev/stderr"; exit 2 }
    }
    {
      split($0, parts, ":")
      from = parts[1]; sub(/\/[^\/]+$/, "", from)
      to = $0; sub(/^[^"]*"/, "", to); sub(/"$/, "", to); sub(/\/[^\/]+$/, "", to)
      if (!(from in floor_of)) { unplaced[from] = 1; next }
      if (!(to in floor_of)) { unplaced[to] = 1; next }
      if (floor_of[to] > floor_of[from]) { print "  " $0 "  (" from " is below " to ")"; bad++ }
    }
    END {
      for (f in unplaced) { print "  " f " has no floor in " floors; bad++ }
      if (bad) { print "check-game-floors: " bad " include(s) go up a floor or leave it" > "/dev/stderr"; exit 1 }
    }'
