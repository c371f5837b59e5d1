#!/usr/bin/env bash
# The floors check on a small tree of its own: a tree whose includes go down passes; an
# include up a floor and a folder with no floor each fail it, named in what it prints.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-game-floors.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/game/low" "$tree/game/high"
printf 'game/low\ngame/high\n' > "$tree/game/floors.txt"
echo '#pragma once' > "$tree/game/low/Low.h"
printf '#include "game/low/Low.h"\n' > "$tree/game/high/High.cpp"

expect() { # expect STATUS TEXT: the check exits with STATUS and, for a failure, prints TEXT
  local status=0 out
  out=$("$check" game/floors.txt "$tree" 2>&1) || status=$?
  if [ "$status" != "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
    echo "expected status $1 and \"$2\", got $status:"; echo "$out"; exit 1
  fi
}

expect 0 ""
printf '#include "game/high/High.h"\n' > "$tree/game/low/Up.cpp"
expect 1 "game/low/Up.cpp:1:#include \"game/high/High.h\""
rm "$tree/game/low/Up.cpp"
mkdir -p "$tree/game/loose" && printf '#include "game/low/Low.h"\n' > "$tree/game/loose/Loose.cpp"
expect 1 "game/loose has no floor"
echo "check-game-floors-test: the check passes a tree going down and fails one going up"
