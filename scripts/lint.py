#!/usr/bin/env python3
"""Runs clang-tidy with the checks of .clang-tidy over the project's sources, in parallel.

The compile commands come from build/dev/compile_commands.json (`make lint` configures the dev
preset first). Every diagnostic is printed once, however many translation units include the
header it is in; any diagnostic fails the run.

Usage: lint.py [--changed [BASE]] [--jobs N] [FILE ...]
  FILE ...          only these sources
  --changed [BASE]  only the sources a change touches: the files that differ from BASE (default:
                    the merge base with main, or HEAD~1 on main itself), committed or not; a
                    header is checked through the .cpp files of the same name
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATABASE = os.path.join(ROOT, "build", "dev")
SOURCE_TOPS = ("src/", "server/", "tools/", "tests/", "fuzz/", "bench/")
DIAGNOSTIC = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): .*\[([\w.,-]+)\]$")
# The compile commands are GCC's: clang learns of no warning flags it lacks, and its own warnings
# (not the checks) stay warnings.
EXTRA_ARGS = ["--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-error"]


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True, text=True).stdout


def database_sources():
    path = os.path.join(DATABASE, "compile_commands.json")
    if not os.path.isfile(path):
        sys.exit(f"lint: no {path}; run `cmake --preset dev` first")
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)
    sources = set()
    for entry in entries:
        relative = os.path.relpath(os.path.join(entry["directory"], entry["file"]), ROOT)
        if relative.startswith(SOURCE_TOPS):
            sources.add(relative)
    return sources


def changed_files(base):
    if base is None:
        branch = git("rev-parse", "--abbrev-ref", "HEAD").strip()
        base = "HEAD~1" if branch == "main" else git("merge-base", "HEAD", "main").strip()
    names = git("diff", "--name-only", "--diff-filter=d", base).split()
    names += git("ls-files", "--others", "--exclude-standard").split()
    return {n for n in names if os.path.isfile(os.path.join(ROOT, n))}


def touched_sources(changed, sources):
    picked = {f for f in changed if f in sources}
    stems = {os.path.splitext(f)[0] for f in changed if f.endswith((".h", ".hpp"))}
    picked |= {f for f in sources if os.path.splitext(f)[0] in stems}
    return picked


def tidy(source):
    result = subprocess.run(["clang-tidy", "-p", DATABASE, "--quiet", *EXTRA_ARGS, source],
                            cwd=ROOT, capture_output=True, text=True)
    return source, result.returncode, result.stdout


def blocks(output):
    """Splits clang-tidy's output into (key, text) per diagnostic, its notes and code included."""
    current, key = [], None
    for line in output.splitlines():
        m = DIAGNOSTIC.match(line)
        if m:
            if key:
                yield key, "\n".join(current)
            key, current = (m.group(1), int(m.group(2)), int(m.group(3)), m.group(5)), [line]
        elif key:
            current.append(line)
    if key:
        yield key, "\n".join(current)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--changed", nargs="?", const="", default=None, metavar="BASE")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()

    sources = database_sources()
    if args.files:
        wanted = {os.path.relpath(os.path.abspath(f), ROOT) for f in args.files}
        picked = touched_sources(wanted, sources)
    elif args.changed is not None:
        picked = touched_sources(changed_files(args.changed or None), sources)
    else:
        picked = sources
    if not picked:
        print("lint: no sources to check")
        return 0

    seen, failed = {}, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, code, output in pool.map(tidy, sorted(picked)):
            found = False
            for key, text in blocks(output):
                found = True
                seen.setdefault(key, text)
            if code != 0 and not found:
                failed.append(source)
                print(f"lint: clang-tidy failed on {source}:\n{output}", file=sys.stderr)
    for key in sorted(seen):
        print(seen[key])
    if seen or failed:
        print(f"lint: {len(seen)} diagnostic(s) in {len(picked)} source(s)", file=sys.stderr)
        return 1
    print(f"lint: {len(picked)} source(s) clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
