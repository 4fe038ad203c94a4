#!/bin/sh
# The formatting check on a throwaway repository: clean files pass, and a misformatted header and
# source fail it, both named and nothing else; an untracked misformatted file is not looked at.
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pinvale-format-XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check_format_test: $*" >&2; exit 1; }

cp "$here/../.clang-format" "$tmp/" || exit 2
cd "$tmp" && git init -q . || exit 2
mkdir -p src/a
printf 'int Add(int a, int b) {\n    return a + b;\n}\n' > src/a/Good.cpp
printf '#pragma once\n\nint Add(int a, int b);\n' > src/a/Good.h
git add .clang-format src && git -c user.name=t -c user.email=t@t commit -qm clean || exit 2

FORMAT_JOBS=2 "$here/check_format.sh" "$tmp" 2>err.txt || { cat err.txt >&2; fail "a clean tree fails"; }

printf 'int  Sub(int a,int b){\nreturn a-b;}\n' > src/a/Bad.cpp
printf '#pragma once\nstruct  S { int* a; int *b; };\n' > src/Bad.h
printf 'int  Untracked( ){return 0;}\n' > src/a/Loose.cpp
git add src/a/Bad.cpp src/Bad.h
FORMAT_JOBS=2 "$here/check_format.sh" "$tmp" 2>err.txt
status=$?
[ "$status" -eq 1 ] || { cat err.txt >&2; fail "misformatted files: exit $status, not 1"; }
named=$(grep -v '^check_format:' err.txt | sort | tr '\n' ' ')
[ "$named" = "src/Bad.h src/a/Bad.cpp " ] || { cat err.txt >&2; fail "named '$named'"; }
grep -q '^check_format: 2 file(s) differ' err.txt || { cat err.txt >&2; fail "no count"; }

# What `make format` does, then the check passes again.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i
FORMAT_JOBS=2 "$here/check_format.sh" "$tmp" 2>err.txt || { cat err.txt >&2; fail "formatted files still fail"; }
echo "check_format_test: ok"
