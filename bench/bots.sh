#!/bin/sh
# The bot fleet benchmark: BOTS real clients (default 200) play BOT_SECONDS (default 300) of wall
# clock each against one local pinvale-server on SQLite, started evenly over RAMP seconds; the
# summary compares the server's accounts with the bots' own. Not part of `make test`.
#   BOTS=50 BOT_SECONDS=120 bench/bots.sh        (after `make bots-build`)
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
BOTS=${BOTS:-200}
BOT_SECONDS=${BOT_SECONDS:-300}
RAMP=${RAMP:-30}
WORK=${WORK:-/tmp/pinvale-bots}
rm -rf "$WORK"
mkdir -p "$WORK"
# The shipped settings on ephemeral ports, with the per-address limits of new accounts and logins
# opened: every bot comes from the same loopback address.
here=$(pwd)
sed -e 's/^port = [0-9]*/port = 0/' \
    -e 's/^new_accounts_per_address = [0-9]*/new_accounts_per_address = 1000000/' \
    -e 's/^max_unlogged_per_address = [0-9]*/max_unlogged_per_address = 100000/' \
    -e "s|^tables = \"|tables = \"$here/assets/server/|" \
    -e "s|^operation_config = \"|operation_config = \"$here/assets/server/|" \
    assets/server/server.toml > "$WORK/server.toml"
exec "$BUILD/tools/pinvale-bots" --bots "$BOTS" --seconds "$BOT_SECONDS" --ramp "$RAMP" \
    --server-config "$WORK/server.toml" --server-data-dir "$WORK/server-data" \
    --pinvale "$BUILD/src/app/pinvale" --pinvale-server "$BUILD/server/pinvale-server" \
    --work "$WORK/fleet" "$@"
