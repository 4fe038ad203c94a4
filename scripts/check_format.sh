#!/bin/sh
# check_format.sh [DIR]: fails when a tracked C++ source of the checkout in DIR (default: this
# one) differs from what clang-format makes of it under the project's .clang-format, naming each
# such file. `make format` fixes them. FORMAT_JOBS sets the parallel clang-format processes.
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
jobs=${FORMAT_JOBS:-$(nproc)}
[ -f .clang-format ] || { echo "check_format: no .clang-format in $(pwd)" >&2; exit 2; }
# Batches of files per process so that start-up costs little. clang-format writes its diagnostics
# unbuffered, so each batch filters its own: one line per write keeps the parallel batches from
# mixing within a line. A batch that fails without naming a file shows clang-format's own output.
batch='out=$(clang-format --dry-run -Werror "$@" 2>&1 >/dev/null) && exit 0
names=$(printf "%s\n" "$out" | sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p")
if [ -n "$names" ]; then printf "%s\n" "$names"; else printf "%s\n" "$out" >&2; fi
exit 1'
out=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' | xargs -0 -r -P "$jobs" -n 24 sh -c "$batch" check_format)
status=$?
files=$(printf '%s\n' "$out" | grep . | sort -u)
if [ -n "$files" ]; then
    printf '%s\n' "$files" >&2
    echo "check_format: $(printf '%s\n' "$files" | wc -l) file(s) differ from .clang-format; \`make format\` fixes them" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "check_format: clang-format failed" >&2
    exit 2
fi
exit 0
