#!/usr/bin/env bash
# deploy/local.sh up [N] | down: the sample deployment on this machine for a try: a PostgreSQL
# server, N pinvale-server processes on it (default 2) and nginx in front, ending TLS.
#   ws://127.0.0.1:$PLAIN_PORT/8056/  binary envelopes (pinvale --server …)
#   wss://127.0.0.1:$TLS_PORT/8056/   text frames (pinvale --server … --tls-ca $RUN/tls/server.crt)
# Settings by environment: RUN (default deploy/run), PLAIN_PORT (8080), TLS_PORT (8443), PG_PORT
# (55432), SERVER (default build/release/server/pinvale-server, built if missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
RUN=${RUN:-$here/run}
PLAIN_PORT=${PLAIN_PORT:-8080}
TLS_PORT=${TLS_PORT:-8443}
PG_PORT=${PG_PORT:-55432}
SERVER=${SERVER:-$root/build/release/server/pinvale-server}
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u nobody --); fi

down() {
    for pid in "$RUN"/server*.pid; do
        [ -f "$pid" ] || continue
        kill -TERM "$(cat "$pid")" 2>/dev/null || true
        rm -f "$pid"
    done
    if [ -f "$RUN/nginx.pid" ]; then kill -QUIT "$(cat "$RUN/nginx.pid")" 2>/dev/null || true; fi
    if [ -d "$RUN/postgres/data" ]; then
        "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$RUN/postgres/data" -m fast stop >/dev/null 2>&1 || true
    fi
    echo "local.sh: down"
}

up() {
    local n=${1:-2}
    [ -x "$SERVER" ] || (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target pinvale-server)
    mkdir -p "$RUN"
    # PostgreSQL's data, socket and log in a folder of its own (its user's, when run as root).
    local pg=$RUN/postgres
    if [ ! -d "$pg/data" ]; then
        mkdir -p "$pg"
        [ ${#as_pg[@]} -eq 0 ] || chown nobody "$pg"
        "${as_pg[@]}" "$pg_bin/initdb" -D "$pg/data" -A trust -U pinvale -E UTF8 --locale=C >"$RUN/initdb.log"
        cat "$here/postgresql.conf" >>"$pg/data/postgresql.conf"
    fi
    "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg/data" -l "$pg/postgresql.log" -w \
        -o "-p $PG_PORT -k $pg -c listen_addresses=127.0.0.1" start >/dev/null
    "$pg_bin/psql" -h 127.0.0.1 -p "$PG_PORT" -U pinvale -d postgres -tAc \
        "SELECT 1 FROM pg_database WHERE datname = 'pinvale'" | grep -q 1 ||
        "$pg_bin/createdb" -h 127.0.0.1 -p "$PG_PORT" -U pinvale pinvale

    local binary="" text=""
    for i in $(seq 1 "$n"); do
        local bport=$((18100 + i * 10)) tport=$((18100 + i * 10 + 5))
        # The sample's settings, with this process's listeners behind nginx and the shared database.
        sed -e '/^\[\[listener\]\]/,$d' "$root/assets/server/server.toml" >"$RUN/server$i.toml"
        sed -i -e "s|^\[server\]|[server]\ntrusted_proxies = [\"127.0.0.1\"] # nginx\ndrain_timeout = 10|" \
            "$RUN/server$i.toml"
        cat >>"$RUN/server$i.toml" <<TOML
[[listener]]
address = "127.0.0.1"
port = $bport

[[listener]]
address = "127.0.0.1"
port = $tport
tls_terminated = true # nginx ends TLS

TOML
        sed -n '/^\[tls\]/,$p' "$root/assets/server/server.toml" |
            sed -e "s|^data_dir = .*|data_dir = \"$RUN/server$i-data\"|" \
                -e "s|^\[storage\]|[storage]\nkind = \"postgres\"\nurl = \"host=127.0.0.1 port=$PG_PORT dbname=pinvale user=pinvale\"|" \
                -e "s|^tables = \"\.\./|tables = \"$root/assets/|" \
                -e "s|^operation_config = \"|operation_config = \"$root/assets/server/|" >>"$RUN/server$i.toml"
        "$SERVER" serve --config "$RUN/server$i.toml" >"$RUN/server$i.log" 2>&1 &
        echo $! >"$RUN/server$i.pid"
        binary+="server 127.0.0.1:$bport max_fails=1 fail_timeout=5s; "
        text+="server 127.0.0.1:$tport max_fails=1 fail_timeout=5s; "
    done

    [ -f "$RUN/tls/server.crt" ] || "$SERVER" gen-cert "$RUN/tls" >/dev/null
    sed -e "s|@RUN@|$RUN|g" -e "s|@WORKERS@|auto|" -e "s|@HOST@|127.0.0.1|g" \
        -e "s|@PLAIN_PORT@|$PLAIN_PORT|" -e "s|@TLS_PORT@|$TLS_PORT|" \
        -e "s|@BINARY_UPSTREAMS@|$binary|" -e "s|@TEXT_UPSTREAMS@|$text|" "$here/nginx.conf.in" >"$RUN/nginx.conf"
    nginx -p "$RUN" -c "$RUN/nginx.conf"

    for _ in $(seq 100); do
        curl -fs "http://127.0.0.1:$PLAIN_PORT/healthz" >/dev/null && break
        sleep 0.1
    done
    curl -fs "http://127.0.0.1:$PLAIN_PORT/healthz" >/dev/null || { echo "local.sh: not healthy; see $RUN/*.log" >&2; exit 1; }
    echo "local.sh: up: $n processes behind nginx: ws://127.0.0.1:$PLAIN_PORT/8056/ and wss://127.0.0.1:$TLS_PORT/8056/"
}

case "${1:-}" in
up) up "${2:-2}" ;;
down) down ;;
*) echo "usage: deploy/local.sh up [N] | down" >&2; exit 2 ;;
esac
