#!/usr/bin/env python3
"""Resolves the merge conflicts that only the floor moves cause: a conflicted hunk whose lines,
on every side, are all includes or blank is replaced by the includes of both sides (each side's
order kept, ours first), less those of the common ancestor that either side took out, all
read after the moves; then the file's includes of moved headers are rewritten after
scripts/floors-moves.txt, repeated includes dropped and the file staged. Any other conflict
is left as it is, and the files that still hold one are listed for a hand to resolve.

Run in the tree being merged, with the conflicts present: scripts/resolve-include-conflicts.py
"""
import os
import re
import subprocess
import sys

ROOT = subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip()
INCLUDE = re.compile(r'^\s*#\s*include\s')


def moves():
    table = {}
    with open(os.path.join(ROOT, "scripts", "floors-moves.txt")) as f:
        for line in f:
            parts = line.split("#", 1)[0].split()
            if len(parts) == 2 and parts[0].endswith(".h"):
                table[parts[0]] = parts[1]
    return table


def rewrite(line, table):
    m = re.match(r'(\s*#\s*include\s*")([^"]+)(".*)', line, re.S)
    if m and m.group(2) in table:
        return m.group(1) + table[m.group(2)] + m.group(3)
    return line


def only_includes(lines):
    return all(not l.strip() or INCLUDE.match(l) for l in lines)


def resolve(path, table):
    with open(path) as f:
        lines = f.readlines()
    out, i, left = [], 0, 0
    while i < len(lines):
        if not lines[i].startswith("<<<<<<< "):
            out.append(lines[i])
            i += 1
            continue
        sides, current, j = {"ours": [], "base": [], "theirs": []}, "ours", i + 1
        while j < len(lines) and not lines[j].startswith(">>>>>>> "):
            if lines[j].startswith("||||||| "):
                current = "base"
            elif lines[j].startswith("======="):
                current = "theirs"
            else:
                sides[current].append(lines[j])
            j += 1
        hunk = lines[i:j + 1]
        if all(only_includes(s) for s in sides.values()):
            ours, base, theirs = ([rewrite(l, table) for l in sides[k]] for k in ("ours", "base", "theirs"))
            # A line of the common ancestor that either side took out stays out.
            dropped = {l for l in base if l not in ours or l not in theirs}
            merged, seen = [], set()
            for l in ours + theirs:
                if l.strip() and (l in seen or l in dropped):
                    continue
                seen.add(l)
                merged.append(l)
            out.extend(merged)
        else:
            out.extend(hunk)
            left += 1
        i = j + 1
    if left:
        with open(path, "w") as f:
            f.writelines(out)
        return False
    text, seen = [], set()
    for l in (rewrite(l, table) for l in out):
        if INCLUDE.match(l) and l in seen:
            continue
        if INCLUDE.match(l):
            seen.add(l)
        text.append(l)
    with open(path, "w") as f:
        f.writelines(text)
    subprocess.check_call(["git", "add", path])
    return True


def main():
    os.chdir(ROOT)
    table = moves()
    conflicted = subprocess.check_output(["git", "diff", "--name-only", "--diff-filter=U"], text=True).split()
    sources = [p for p in conflicted if p.endswith((".h", ".cpp"))]
    if sources:
        # The markers again with the common ancestor's lines, which tell a taken-out line.
        subprocess.check_call(["git", "checkout", "--conflict=diff3", "--"] + sources)
    by_hand = [p for p in conflicted if not (p in sources and resolve(p, table))]
    subprocess.check_call([os.path.join(ROOT, "scripts", "rewrite-includes.sh")])
    for p in by_hand:
        print("resolve-include-conflicts: left for a hand:", p)
    return 1 if by_hand else 0


if __name__ == "__main__":
    sys.exit(main())
