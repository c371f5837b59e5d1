#!/usr/bin/env bash
# Rewrites `#include "old/path.h"` to `#include "new/path.h"` for every header moved in a
# moves file ("old new" per line, # comments), in every .h, .cpp and .inc file under the
# given folders. A listed file still found at its old path (one that came in from a branch
# made before the move) is moved first, with git mv inside a git tree. Safe to run more than
# once: only old paths are moved and rewritten.
# Usage: scripts/rewrite-includes.sh [moves-file] [folder...]
#   defaults: scripts/floors-moves.txt; game app tests bench fuzz engine
set -euo pipefail
cd "$(dirname "$0")/.."
moves="${1:-scripts/floors-moves.txt}"
shift || true
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(game app tests bench fuzz engine)

sed -e 's/#.*//' "$moves" | while read -r old new; do
  [ -n "$old" ] && [ -f "$old" ] && [ ! -e "$new" ] || continue
  mkdir -p "$(dirname "$new")"
  git mv "$old" "$new" 2>/dev/null || mv "$old" "$new"
  echo "rewrite-includes: moved $old to $new" >&2
done

script=$(mktemp)
trap 'rm -f "$script"' EXIT
sed -e 's/#.*//' "$moves" | awk 'NF == 2 && $1 ~ /\.h$/ {
  old = $1; new = $2; gsub(/[.]/, "\\.", old)
  printf "s|#include \"%s\"|#include \"%s\"|\n", old, new }' > "$script"

find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -type f -print0 2>/dev/null |
  xargs -0 grep -lE '#include "game/' 2>/dev/null |
  while read -r file; do sed -i -f "$script" "$file"; done || true
