#!/bin/sh
# check_format.sh [DIR]: fails when a tracked C++ source of the checkout in DIR (default: this
# one) differs from what clang-format makes of it under the project's .clang-format, naming each
# such file. `make format` fixes them. FORMAT_JOBS sets the parallel clang-format processes.
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
jobs=${FORMAT_JOBS:-$(nproc)}
[ -f .clang-format ] || { echo "check_format: no .clang-format in $(pwd)" >&2; exit 2; }
# Batches of files per process so that start-up costs little; only the diagnostics are kept.
out=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' | xargs -0 -r -P "$jobs" -n 24 clang-format --dry-run -Werror 2>&1 >/dev/null)
status=$?
files=$(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$files" ]; then
    printf '%s\n' "$files" >&2
    echo "check_format: $(printf '%s\n' "$files" | wc -l) file(s) differ from .clang-format; \`make format\` fixes them" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$out" >&2
    echo "check_format: clang-format failed" >&2
    exit 2
fi
exit 0
