#!/usr/bin/env bash
# Checks that every include in the source trees named in the floors file (scripts/floors.txt)
# goes down: a file may include headers of its own folder and of the floors below its own,
# never one of a floor above, nor of another folder on its own floor. A file in a folder the
# floors file does not list fails too, so a new folder is given its floor when it is made.
# Prints each offending include; exits 1 if any.
#
#   check-floors.sh                  check the tree
#   check-floors.sh --report         count the includes between folders, per tree, and the
#                                    pairs of folders that include each other
#
# --floors FILE reads another floors file, --root DIR looks at another checkout (the report
# then counts a folder the file does not list as its top folder: engine/scene/x -> engine/scene).
set -euo pipefail
cd "$(dirname "$0")/.."

floors=scripts/floors.txt
root=.
mode=check
while (($#)); do
  case "$1" in
    --report) mode=report ;;
    --floors) floors="$(realpath "$2")"; shift ;;
    --root) root="$2"; shift ;;
    *) echo "check-floors: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
floors="$(realpath "$floors")"
cd "$root"

# The trees the floors file speaks of: the first part of each folder it lists.
mapfile -t trees < <(grep -vE '^[[:space:]]*(#|\[|$)' "$floors" | tr -s ' \t' '\n' | grep -v '^$' | cut -d/ -f1 | sort -u)

{
  find "${trees[@]}" \( -name '*.h' -o -name '*.cpp' \) -type f | sed 's/^/FILE /'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "${trees[@]}" || true
} | awk -v mode="$mode" -v floorsFile="$floors" -v treeList="${trees[*]}" '
BEGIN {
  floor = 0
  while ((getline line < floorsFile) > 0) {
    sub(/#.*/, "", line)
    if (line ~ /^[[:space:]]*$/) continue
    if (line ~ /^[[:space:]]*\[/) { gsub(/[][[:space:]]/, "", line); continue }
    ++floor
    n = split(line, folders, /[[:space:]]+/)
    for (i = 1; i <= n; ++i) if (folders[i] != "") floorOf[folders[i]] = floor
  }
  treeCount = split(treeList, treeAt, " ")
  for (i = 1; i <= treeCount; ++i) isTree[treeAt[i]] = 1
  status = 0
}
# The listed folder a path belongs to: the longest listed one it lies in.
function unitOf(path,    dir) {
  dir = path
  while (sub(/\/[^\/]*$/, "", dir)) if (dir in floorOf) return dir
  return ""
}
function topOf(path,    parts) { return split(path, parts, "/") > 2 ? parts[1] "/" parts[2] : parts[1] }
function treeOf(path,    parts) { split(path, parts, "/"); return parts[1] }
$1 == "FILE" {
  if (mode == "check" && unitOf($2) == "") { print "check-floors: " $2 " is in no folder of " floorsFile > "/dev/stderr"; status = 1 }
  next
}
{
  split($0, at, ":"); file = at[1]; lineNo = at[2]
  target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
  if (!(treeOf(target) in isTree)) next
  from = unitOf(file); to = unitOf(target)
  if (mode == "report") {
    # A tree listed as one floor (game, before its folders have floors) is counted by folder.
    if (from == "" || from !~ /\//) from = topOf(file)
    if (to == "" || to !~ /\//) to = topOf(target)
    if (from != to) { count[from " -> " to]++; edge[from, to] = 1; units[from] = 1; units[to] = 1 }
    next
  }
  if (from == "" || to == "" || from == to) next
  if (floorOf[to] < floorOf[from]) next
  why = floorOf[to] == floorOf[from] ? "on the same floor as" : "a floor above"
  print "check-floors: " file ":" lineNo " includes " target ", " why " " from > "/dev/stderr"
  status = 1
}
END {
  if (mode == "report") {
    for (ti = 1; ti <= treeCount; ++ti) {
      tree = treeAt[ti]
      links = 0; pairs = 0; list = ""
      for (k in count) {
        split(k, p, " -> ")
        if (treeOf(p[1]) != tree || treeOf(p[2]) != tree) continue
        ++links
        if ((p[2], p[1]) in edge && p[1] < p[2]) { ++pairs; list = list "  " p[1] " <-> " p[2] "\n" }
      }
      printf "%s: %d include directions between folders, %d pairs of folders that include each other\n%s", tree, links, pairs, list
    }
    n = 0
    for (k in count) keys[++n] = k
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && keys[j - 1] > keys[j]; --j) { s = keys[j]; keys[j] = keys[j - 1]; keys[j - 1] = s }
    for (i = 1; i <= n; ++i) printf "%5d  %s\n", count[keys[i]], keys[i]
  }
  exit status
}'
