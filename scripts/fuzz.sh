#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for FUZZ_SECONDS (default 60) each and prints its
# executions per second and coverage. New inputs go to build/fuzz/corpus/<target>/ (the seeds in
# fuzz/corpus/<target>/ stay as they are); a crash is written to build/fuzz/artifacts/<target>/ and
# belongs, once fixed, in fuzz/corpus/<target>/ so that the test build replays it for good.
#   scripts/fuzz.sh [target...]     FUZZ_SECONDS=600 FUZZ_JOBS=1 scripts/fuzz.sh envelope
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-1}"
build=build/fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("${f##*/fuzz_}"); done
fi

status=0
printf '%-18s %12s %10s %8s %s\n' target execs/s cov ft result
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  log="$build/artifacts/$t/last-run.log"
  set +e
  # With FUZZ_JOBS > 1 the workers write their own logs into the target's folder; their
  # statistics are summed.
  parallel=()
  if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
  (cd "$build/artifacts/$t" && rm -f fuzz-*.log &&
    "$OLDPWD/$build/fuzz/fuzz_$t" "$OLDPWD/$build/corpus/$t" "$OLDPWD/fuzz/corpus/$t" \
      -max_total_time="$seconds" "${parallel[@]}" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="$OLDPWD/$build/artifacts/$t/") >"$log" 2>&1
  rc=$?
  set -e
  logs=("$log")
  if [ "$jobs" -gt 1 ]; then logs=("$build/artifacts/$t"/fuzz-*.log); fi
  execs=$(grep -h 'stat::average_exec_per_sec' "${logs[@]}" 2>/dev/null | awk '{s += $2} END {print s + 0}' || true)
  cov=$(grep -h -o 'cov: [0-9]*' "${logs[@]}" 2>/dev/null | awk '{if ($2 > m) m = $2} END {print m + 0}' || true)
  ft=$(grep -h -o 'ft: [0-9]*' "${logs[@]}" 2>/dev/null | awk '{if ($2 > m) m = $2} END {print m + 0}' || true)
  result=ok
  if [ $rc -ne 0 ]; then result="FAILED (see $log)"; status=1; fi
  printf '%-18s %12s %10s %8s %s\n' "$t" "$execs" "$cov" "$ft" "$result"
done
exit $status
