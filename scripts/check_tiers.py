#!/usr/bin/env python3
"""Fails when a source file includes a header of a tier it may not include.

The tiers, their folders and what each may include come from the include-tier table of
docs/ARCHITECTURE.md, so the document and the check cannot drift apart. A tier may include its
own folders and, transitively, every tier named in its "May include" column.

The section after the table lists the upward includes that are known and not yet removed: each
is a debt, passed but reported. A new upward include fails, and so does a listed one that is gone
(so the list only shrinks).

Usage: check_tiers.py [--root DIR]   (DIR defaults to the checkout this script lives in)
"""
import argparse
import os
import re
import sys

TABLE_HEADING = "### Include tiers"
DEBTS_HEADING = "### Known upward includes"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CODE = re.compile(r"`([^`]+)`")


class TierError(Exception):
    pass


def table_rows(lines, doc_path, heading):
    """The cells of the table rows in the section under a heading, header and separator included."""
    try:
        start = lines.index(heading)
    except ValueError:
        raise TierError(f"{doc_path}: no '{heading}' section")
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("#"):
            break
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    return rows


def read_lines(doc_path):
    with open(doc_path, encoding="utf-8") as f:
        return f.read().splitlines()


def read_table(doc_path):
    """Returns ({tier: [folder, ...]}, {tier: {directly included tier, ...}}) in table order."""
    rows = table_rows(read_lines(doc_path), doc_path, TABLE_HEADING)
    if len(rows) < 3:
        raise TierError(f"{doc_path}: the include-tier table has no rows")
    folders, allowed = {}, {}
    for cells in rows[2:]:  # header and separator first
        if len(cells) < 3:
            raise TierError(f"{doc_path}: a tier row needs tier, folders and may-include cells: {cells}")
        names = CODE.findall(cells[0])
        if len(names) != 1:
            raise TierError(f"{doc_path}: a tier row names one tier in backticks: {cells[0]}")
        tier = names[0]
        folders[tier] = [p.rstrip("/") for p in CODE.findall(cells[1])]
        allowed[tier] = set(CODE.findall(cells[2]))
    for tier, below in allowed.items():
        unknown = below - folders.keys()
        if unknown:
            raise TierError(f"{doc_path}: tier {tier} may include unknown tiers {sorted(unknown)}")
    return folders, allowed


def read_debts(doc_path):
    """The known upward includes: {(root-relative file, root-relative header), ...}."""
    debts = set()
    for cells in table_rows(read_lines(doc_path), doc_path, DEBTS_HEADING)[2:]:
        names = [CODE.findall(cell) for cell in cells[:2]]
        if len(cells) < 2 or any(len(n) != 1 for n in names):
            raise TierError(f"{doc_path}: a known upward include names one file and one header: {cells}")
        debts.add((names[0][0], names[1][0]))
    return debts


def closure(allowed):
    """Every tier reachable from each tier (itself included); a cycle is an error."""
    reach = {}

    def visit(tier, path):
        if tier in reach:
            return reach[tier]
        if tier in path:
            raise TierError("the tiers include each other: " + " -> ".join(path + [tier]))
        result = {tier}
        for below in allowed[tier]:
            result |= visit(below, path + [tier])
        reach[tier] = result
        return result

    for tier in allowed:
        visit(tier, [])
    return reach


def tier_of(relative, folders):
    """The tier whose folder is the longest prefix of a root-relative path, or None."""
    best, best_len = None, -1
    for tier, paths in folders.items():
        for folder in paths:
            if (relative == folder or relative.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len = tier, len(folder)
    return best


def resolve(root, including_dir, target):
    """The root-relative path of an included header: beside the file, then from src/, then from
    the root. None for headers outside the tree (system and third-party ones)."""
    for base in (including_dir, os.path.join(root, "src"), root):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(candidate):
            return os.path.relpath(candidate, root).replace(os.sep, "/")
    return None


def scan(root):
    """Returns (problems, the known upward includes still in the tree)."""
    doc = os.path.join(root, "docs", "ARCHITECTURE.md")
    folders, allowed = read_table(doc)
    debts = read_debts(doc)
    reach = closure(allowed)
    problems, known = [], set()
    scanned = sorted({f.split("/")[0] for paths in folders.values() for f in paths})
    for top in scanned:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                own = tier_of(relative, folders)
                if own is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        header = resolve(root, dirpath, m.group(1))
                        if header is None:
                            continue
                        theirs = tier_of(header, folders)
                        if theirs is None or theirs in reach[own]:
                            continue
                        if (relative, header) in debts:
                            known.add((relative, header))
                        else:
                            problems.append(f"{relative}:{number}: tier {own} includes {header} of tier {theirs}")
    for relative, header in sorted(debts - known):
        problems.append(f"docs/ARCHITECTURE.md: the known upward include {relative} -> {header} is gone; "
                        "remove it from the list")
    return problems, known


def check(root):
    return scan(root)[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    try:
        problems, known = scan(args.root)
    except TierError as e:
        print(f"check_tiers: {e}", file=sys.stderr)
        return 2
    if known:
        print(f"check_tiers: {len(known)} known upward include(s) still to remove:")
        for relative, header in sorted(known):
            print(f"  {relative} -> {header}")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_tiers: {len(problems)} include(s) against the tiers of docs/ARCHITECTURE.md",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
