#!/usr/bin/env python3
"""Counts the documented public members of the engine's headers, per folder.

A member is a method, a field or a free function declared where a user of the header
can reach it: at namespace scope, or in a public section of a class or struct (nested
public types included). It is documented when a line holding only a comment ends just
above its first line (above a `template <...>` line too), or a comment stands on
its first or last line.

Not counted, because their contract lives elsewhere or is the language's: overrides (the
base class documents them), destructors, copy and move constructors and assignments,
`= default` and `= delete` declarations, friends, type aliases, static_asserts, member
definitions outside their class, and anything in a `detail` or unnamed namespace.

    scripts/doc-coverage.py                 # table per folder of engine/
    scripts/doc-coverage.py --list routine  # the undocumented members of engine/routine
    scripts/doc-coverage.py --rev main      # the same table for the headers of a commit
"""

import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ENGINE = ROOT / "engine"


def strip(text):
    """Returns the text with comments, strings and preprocessor lines blanked (newlines
    kept, so offsets still give line numbers), the set of line numbers (1-based) on which
    a comment stands or ends, and the set of those on which nothing but a comment stands."""
    out = []
    comment_lines = set()
    own_lines = set()
    code_lines = set()
    i, n, line = 0, len(text), 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            out.append(c)
            line += 1
            i += 1
            at_line_start = True
            continue
        if at_line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    line += 1
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        if text.startswith("//", i):
            comment_lines.add(line)
            if line not in code_lines:
                own_lines.add(line)
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for ch in text[i:j]:
                if ch == "\n":
                    out.append("\n")
                    line += 1
                else:
                    out.append(" ")
            comment_lines.add(line)
            if line not in code_lines and text[j:].split("\n", 1)[0].strip() == "":
                own_lines.add(line)
            i = j
            continue
        at_line_start = False
        code_lines.add(line)
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n - 1) - i - 1) + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out), (comment_lines, own_lines)


TYPE_HEAD = re.compile(r"^(template\s*<.*>\s*)?(class|struct|union)\b(?!.*\()", re.S)
ENUM_HEAD = re.compile(r"^(enum)\b")
NAMESPACE_HEAD = re.compile(r"^(inline\s+)?namespace\b\s*([\w:]*)")
SKIP_HEAD = re.compile(r"^(using|typedef|friend|static_assert|template\s*<[^()]*>\s*(class|struct)\b)")
ACCESS = re.compile(r"^(public|private|protected)\s*:")


def without_template(head):
    """The declaration without a leading `template <...>` (angle brackets balanced)."""
    if not head.startswith("template"):
        return head
    depth = 0
    for i, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
            if depth == 0:
                return head[i + 1:].strip()
    return head


def looks_like_function(head):
    """Whether a declaration followed by '{' is a function (else a braced initialiser)."""
    head = re.sub(r"operator\s*[^\w\s(]+\s*\(", "operator_(", without_template(head))
    return "(" in head.split("=")[0] and not head.rstrip().endswith("=")


def matching_brace(s, i):
    """Index just past the brace that closes the one at s[i]."""
    depth = 0
    while i < len(s):
        if s[i] == "{":
            depth += 1
        elif s[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(s)


def is_member(stmt):
    """Whether a finished declaration (text without its body) is a counted member."""
    flat = " ".join(stmt.split())
    if not flat or SKIP_HEAD.match(flat) or ENUM_HEAD.match(flat):
        return False
    if re.match(r"^(template\s*<.*?>\s*)?(class|struct|union)\s+\w+\s*;?$", flat):
        return False  # forward declaration
    if re.search(r"\boverride\b|=\s*(default|delete)\b", flat):
        return False
    if re.match(r"^(virtual\s+)?~", flat):
        return False
    if re.match(r"^[A-Z_][A-Z0-9_]*\s*\(", flat):
        return False  # a macro such as TW_COMPONENT(Foo)
    return True


def scan(raw):
    """Returns (line, documented, text) for every counted member of one header's text."""
    results = []
    s, comments = strip(raw)
    raw_lines = raw.split("\n")

    def line_of(pos):
        return s.count("\n", 0, pos) + 1

    # Scope stack entries: ["ns", reachable] or ["class", in a public section now, class name],
    # with "hidden" appended to a class nested in a private section.
    stack = [["ns", True]]
    i, n = 0, len(s)
    stmt_start = None
    while i < n:
        c = s[i]
        if stmt_start is None:
            if c.isspace() or c == ";":
                i += 1
                continue
            stmt_start = i
        if c == ":" and stack[-1][0] == "class":
            head = s[stmt_start:i + 1].strip()
            if ACCESS.match(head):
                stack[-1][1] = head.startswith("public")
                stmt_start = None
                i += 1
                continue
        if c == "}":
            if len(stack) > 1:
                stack.pop()
            stmt_start = None
            i += 1
            while i < n and s[i] in " \t\n;":
                i += 1
            continue
        if c == "{":
            head = " ".join(s[stmt_start:i].split())
            m = NAMESPACE_HEAD.match(head)
            if m:
                name = m.group(2)
                stack.append(["ns", stack[-1][1] and name not in ("", "detail")])
                stmt_start = None
                i += 1
                continue
            if head.startswith('extern "'):
                stack.append(["ns", stack[-1][1]])
                stmt_start = None
                i += 1
                continue
            if TYPE_HEAD.match(head) and "=" not in head:
                keyword = re.search(r"\b(class|struct|union)\b", head).group(1)
                name = re.search(r"\b(?:class|struct|union)\s+(?:\w+\s+)*?(\w+)\s*(?:final\b|:|$)", head)
                entry = ["class", keyword != "class", name.group(1) if name else ""]
                if not stack[-1][1]:
                    entry.append("hidden")  # a type nested in a private section
                stack.append(entry)
                stmt_start = None
                i += 1
                continue
            if ENUM_HEAD.match(head):
                i = matching_brace(s, i)
                continue
            if looks_like_function(head):
                # A function body: the declaration ends here.
                end = matching_brace(s, i)
                record_member(stack, s, stmt_start, head, line_of, comments, raw_lines, results)
                stmt_start = None
                i = end
                continue
            # A braced initialiser: skip it, the statement goes on to its ';'.
            i = matching_brace(s, i)
            continue
        if c == ";":
            head = " ".join(s[stmt_start:i].split())
            record_member(stack, s, stmt_start, head, line_of, comments, raw_lines, results)
            stmt_start = None
            i += 1
            continue
        if c == "(":
            # Skip parentheses whole (default arguments may hold braces or semicolons).
            depth = 0
            while i < n:
                if s[i] == "(":
                    depth += 1
                elif s[i] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                i += 1
            if re.match(r"^[A-Z_][A-Z0-9_]*\s*\($", " ".join(s[stmt_start:i].split()).split("(")[0] + "("):
                stmt_start = None  # a macro such as TW_COMPONENT(Foo), without a ';'
        i += 1
    return results


def hidden(stack):
    return any("hidden" in entry for entry in stack)


def record_member(stack, s, start, head, line_of, comments, raw_lines, out):
    """Appends the declaration that starts at `start` to `out` when it is a counted member."""
    scope = stack[-1]
    if not scope[1] or hidden(stack):
        return
    if scope[0] == "ns":
        # At namespace scope only free functions count.
        flat = re.sub(r"operator\s*[^\w\s(]+\s*\(", "operator_(", without_template(head)).split("=")[0]
        if "(" not in flat or TYPE_HEAD.match(head) or SKIP_HEAD.match(head):
            return
        if re.search(r"\w::~?\w+\s*\($", flat.split("(")[0] + "("):
            return  # a member defined outside its class, documented where it is declared
    if not is_member(head):
        return
    if scope[0] == "class" and scope[2] and re.match(
            r"^(%s\s*&\s*operator\s*=|%s)\s*\(\s*(const\s+%s\s*&|%s\s*&&)\s*\w*\s*\)" % ((scope[2],) * 4),
            " ".join(head.split())):
        return  # a copy or move constructor or assignment: the language's contract
    first = line_of(start)
    end = line_of(start + len(s[start:].split(";")[0]))
    any_comment, own_comment = comments
    documented = (first - 1) in own_comment or first in any_comment or end in any_comment
    out.append((first, documented, raw_lines[first - 1].strip()))


def headers(rev):
    """(path relative to the root, text) of every header under engine/, in the working tree
    or, given `rev`, in that commit."""
    if not rev:
        for path in sorted(ENGINE.rglob("*.h")):
            yield path.relative_to(ROOT), path.read_text(encoding="utf-8", errors="replace")
        return
    names = subprocess.run(["git", "-C", str(ROOT), "ls-tree", "-r", "--name-only", rev, "engine"],
                           check=True, capture_output=True, text=True).stdout.split()
    for name in sorted(n for n in names if n.endswith(".h")):
        text = subprocess.run(["git", "-C", str(ROOT), "show", f"{rev}:{name}"], check=True,
                              capture_output=True).stdout.decode("utf-8", errors="replace")
        yield pathlib.PurePosixPath(name), text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", metavar="FOLDER", help="list the undocumented members of engine/FOLDER")
    parser.add_argument("--rev", help="count the headers of this commit instead of the working tree")
    args = parser.parse_args()

    totals = {}
    for path, text in headers(args.rev):
        results = scan(text)
        folder = path.parts[1]
        count, documented = totals.get(folder, (0, 0))
        totals[folder] = (count + len(results), documented + sum(1 for r in results if r[1]))
        if args.list and folder == args.list:
            for line, doc, text in results:
                if not doc:
                    print(f"{path}:{line}: {text}")
    if args.list:
        return 0

    all_count = sum(c for c, _ in totals.values())
    all_doc = sum(d for _, d in totals.values())
    print(f"{'folder':<10} {'members':>8} {'documented':>11} {'share':>6}")
    for folder, (count, doc) in sorted(totals.items(), key=lambda kv: kv[1][1] / max(kv[1][0], 1)):
        print(f"{folder:<10} {count:>8} {doc:>11} {100 * doc / max(count, 1):>5.0f}%")
    print(f"{'engine':<10} {all_count:>8} {all_doc:>11} {100 * all_doc / max(all_count, 1):>5.0f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
