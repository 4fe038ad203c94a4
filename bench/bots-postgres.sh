#!/usr/bin/env bash
# The bot fleet against several server processes on one PostgreSQL database, behind nginx (the
# sample deployment of deploy/local.sh): BOTS clients (default 1000) play BOT_SECONDS (default 300)
# each through nginx's plain listener; the summary compares PostgreSQL's accounts with the bots'
# own, and this script adds the processes' CPU. Not part of `make test`.
#   BOTS=20 BOT_SECONDS=60 PROCESSES=2 bench/bots-postgres.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
BUILD=${BUILD:-build/release}
BOTS=${BOTS:-1000}
BOT_SECONDS=${BOT_SECONDS:-300}
RAMP=${RAMP:-60}
PROCESSES=${PROCESSES:-2}
WORK=${WORK:-/tmp/pinvale-bots-pg}
export RUN=$WORK/deploy PLAIN_PORT=${PLAIN_PORT:-18680} TLS_PORT=${TLS_PORT:-18643} PG_PORT=${PG_PORT:-55632}
export SERVER=$root/$BUILD/server/pinvale-server
mkdir -p "$WORK"
trap 'deploy/local.sh down >/dev/null 2>&1 || true' EXIT
deploy/local.sh up "$PROCESSES"
# Every bot comes from the loopback address through nginx: the per-address limits of new accounts
# and of connections not yet logged in are opened, and each process started again with them.
for i in $(seq 1 "$PROCESSES"); do
    kill -TERM "$(cat "$RUN/server$i.pid")"
    while kill -0 "$(cat "$RUN/server$i.pid")" 2>/dev/null; do sleep 0.2; done
    sed -i -e 's/^new_accounts_per_address = [0-9]*/new_accounts_per_address = 1000000/' \
        -e 's/^max_unlogged_per_address = [0-9]*/max_unlogged_per_address = 100000/' "$RUN/server$i.toml"
    "$SERVER" serve --config "$RUN/server$i.toml" >"$RUN/server$i.log" 2>&1 &
    echo $! >"$RUN/server$i.pid"
done
# Each process answers on its own plain port (as local.sh numbers them); then nginx starts new
# workers, so that no kept-alive connection to a process before the restart marks it down.
for i in $(seq 1 "$PROCESSES"); do
    for _ in $(seq 100); do
        curl -fs "http://127.0.0.1:$((18100 + i * 10))/healthz" >/dev/null && break
        sleep 0.2
    done
done
nginx -p "$RUN" -c "$RUN/nginx.conf" -s reload
sleep 6
cpu() { # user + system seconds of the server processes
    local total=0
    for i in $(seq 1 "$PROCESSES"); do
        total=$((total + $(awk '{print $14 + $15}' "/proc/$(cat "$RUN/server$i.pid")/stat")))
    done
    echo "$total"
}
before=$(cpu)
start=$(date +%s)
status=0
"$BUILD/tools/pinvale-bots" --bots "$BOTS" --seconds "$BOT_SECONDS" --ramp "$RAMP" \
    --server "ws://127.0.0.1:$PLAIN_PORT/8056/" --server-config "$RUN/server1.toml" \
    --pinvale "$BUILD/src/app/pinvale" --pinvale-server "$SERVER" --work "$WORK/fleet" "$@" || status=$?
ticks=$(($(cpu) - before))
wall=$(($(date +%s) - start))
awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v w="$wall" -v n="$BOTS" -v p="$PROCESSES" 'BEGIN {
    s = t / hz; printf "  %d server processes: CPU %.1f s in %d s: %.2f%% of a core, %.3f%% a bot\n", p, s, w, 100 * s / w, 100 * s / w / n }'
exit $status
