#!/usr/bin/env bash
# Checks that every path the docs name exists, so a moved or renamed file does not leave a
# doc pointing at nothing. A word with a slash is taken for a path when its first part is a
# folder of the repository, of assets/ or of engine/ (the docs name authored files from
# assets/ and engine folders without those prefixes); a name without an extension stands for
# a class (`app/DebugLog` is app/DebugLog.h or .cpp), `<...>` and `*` for any name. Paths into
# build/ are what a build makes, and the few example names below stand for any file of their
# kind; neither is looked at. Prints each missing path with its doc and
# line; exits 1 if any.
#
#   check-doc-paths.sh                  README.md and docs/*.md
#   check-doc-paths.sh --root DIR FILE  the given docs, against another checkout
set -euo pipefail
cd "$(dirname "$0")/.."

root=.
docs=()
while (($#)); do
  case "$1" in
    --root) root="$2"; shift ;;
    -*) echo "check-doc-paths: unknown argument '$1'" >&2; exit 2 ;;
    *) docs+=("$(realpath "$1")") ;;
  esac
  shift
done
cd "$root"
((${#docs[@]})) || docs=(README.md docs/*.md)

bases=(. assets engine)
# The names the docs use for "a map of yours" and "a picture of yours" in examples.
examples=(maps/x.tmj sprites/Level1-1.png)

# True when the path (a glob, expanded by the unquoted loop words) names something under one
# of the bases.
exists() {
  local path="$1" base match
  for base in "${bases[@]}"; do
    for match in $base/$path $base/$path.h $base/$path.cpp; do
      [[ -e "$match" ]] && return 0
    done
  done
  return 1
}

# True when the path's first part is a folder under one of the bases.
looks_like_ours() {
  local first="${1%%/*}" base
  [[ -n "$first" && "$first" != build ]] || return 1
  for base in "${bases[@]}"; do
    [[ -d "$base/$first" ]] && return 0
  done
  return 1
}

status=0
for doc in "${docs[@]}"; do
  while IFS=: read -r line path; do
    path="${path%.}"
    path="${path%/}"
    looks_like_ours "$path" || continue
    [[ " ${examples[*]} " == *" $path "* ]] && continue
    glob="$(sed -E 's/<[^>]*>/*/g' <<<"$path")"
    exists "$glob" && continue
    echo "check-doc-paths: ${doc#"$PWD/"}:$line: $path does not exist" >&2
    status=1
  done < <(grep -noE '[A-Za-z0-9_.<>*-]+(/[A-Za-z0-9_.<>*-]+)+/?' "$doc" || true)
done
exit "$status"
