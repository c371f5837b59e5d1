#!/usr/bin/env bash
# Counts the includes between the folders of one tree (default: game): how many include lines
# go from each folder to each other one, how many directions exist, and which pairs of folders
# include each other. With a floors file (one floor a line, bottom first, its folders separated
# by spaces), also counts the includes that go up a floor. Folders are the directories that
# hold the sources, named relative to the tree's parent (game/flow, game/map/grid, ...).
# Usage: scripts/include-directions.sh [tree] [floors-file]
set -euo pipefail
cd "$(dirname "$0")/.."
tree="${1:-game}"
floors="${2:-}"

# One line per include between two different folders: "from to".
edges=$(grep -rnoE "#include \"$tree/[^\"]+\"" --include='*.h' --include='*.cpp' "$tree" |
  sed -E 's|^([^:]+)/[^/:]+:[0-9]+:#include "([^"]+)/[^/"]+"$|\1 \2|' | awk '$1 != $2')

echo "$edges" | awk -v floors="$floors" '
  BEGIN {
    if (floors != "") {
      level = 0
      while ((getline line < floors) > 0) {
        sub(/#.*/, "", line)
        n = split(line, names, /[ \t]+/)
        used = 0
        for (i = 1; i <= n; i++) if (names[i] != "") { floor_of[names[i]] = level; used = 1 }
        if (used) level++
      }
    }
  }
  NF == 2 { count[$1 " -> " $2]++; total++; pair[$1 SUBSEP $2] = 1
            if (floors != "" && ($1 in floor_of) && ($2 in floor_of) && floor_of[$2] > floor_of[$1]) {
              up++; upward[$1 " -> " $2]++ } }
  END {
    for (d in count) { directions++; printf "%5d  %s\n", count[d], d | "sort -k2" }
    close("sort -k2")
    for (p in pair) { split(p, ab, SUBSEP); if (ab[1] < ab[2] && ((ab[2] SUBSEP ab[1]) in pair)) { pairs++; print "two-way: " ab[1] " <-> " ab[2] | "sort" } }
    close("sort")
    printf "includes between folders: %d in %d directions; two-way pairs: %d\n", total, directions, pairs + 0
    if (floors != "") {
      for (d in upward) printf "upward: %5d  %s\n", upward[d], d | "sort -k3"
      close("sort -k3")
      printf "includes that go up a floor: %d\n", up + 0
    }
  }'
