#!/usr/bin/env bash
# installed_packages.sh BUILD_DIR: builds the Debian packages of BUILD_DIR, checks them as a
# distribution would (lintian, desktop-file-validate, appstreamcli, systemd-analyze), unpacks both
# into a throwaway root, starts the installed server with its installed settings and runs the
# installed game headless against it until it has signed in; then removes the root again.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pinvale-package.XXXXXX")
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installed_packages: $*" >&2; exit 1; }

(cd "$build" && cpack -B "$work/debs" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
game_deb=$(ls "$work"/debs/pinvale_*.deb)
server_deb=$(ls "$work"/debs/pinvale-server_*.deb)

# Errors fail; warnings (no manual page) are reported by `make package` and pass.
if lintian --fail-on error --suppress-tags no-manual-page "$game_deb" "$server_deb" >"$work/lintian.log" 2>&1; then :; else
    cat "$work/lintian.log"; fail "lintian found errors"
fi

root="$work/root"
dpkg -x "$game_deb" "$root"
dpkg -x "$server_deb" "$root"
desktop-file-validate "$root/usr/share/applications/com.nuvotaro.pinvale.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.nuvotaro.pinvale.metainfo.xml" >/dev/null ||
    fail "metainfo: $(appstreamcli validate --no-net "$root/usr/share/metainfo/com.nuvotaro.pinvale.metainfo.xml")"
for size in 16 32 48 256 512; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.nuvotaro.pinvale.png" ] || fail "no ${size}px icon"
done
unit="$root/lib/systemd/system/pinvale-server.service"
# The targets the unit names come from the machine's own systemd, as on an installed system.
for target in sysinit basic multi-user network-online shutdown; do
    cp "/lib/systemd/system/$target.target" "$root/lib/systemd/system/" || fail "no $target.target on this machine"
done
verify_log=$(systemd-analyze verify --root="$root" --man=no "$unit" 2>&1 || true)
[ -z "$verify_log" ] || fail "systemd-analyze verify: $verify_log"
for setting in DynamicUser=yes NoNewPrivileges=yes ProtectSystem=strict StateDirectory=pinvale PrivateTmp=yes; do
    grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
done

# --version names the package's version.
version=$(dpkg-deb -f "$game_deb" Version)
[ "$("$root/usr/games/pinvale" --version)" = "pinvale $version" ] || fail "pinvale --version is not $version"
[ "$("$root/usr/bin/pinvale-server" --version)" = "pinvale-server $version" ] || fail "pinvale-server --version"

# The installed server with its installed settings, its data in a folder of ours.
"$root/usr/bin/pinvale-server" serve --config "$root/etc/pinvale/server.toml" --data-dir "$work/state" \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    grep -q "listening plain=" "$work/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; fail "the server stopped"; }
    sleep 0.1
done
port=$(sed -n 's/.*listening plain=\([0-9]*\).*/\1/p' "$work/server.log")
[ -n "$port" ] || { cat "$work/server.log"; fail "the server did not start"; }

# The installed game finds its assets from its installed place and keeps its data in the XDG
# data folder.
if ! XDG_DATA_HOME="$work/xdg" "$root/usr/games/pinvale" --headless --exit-on game-start --log-level warning \
        --server "ws://127.0.0.1:$port/8056/" >"$work/game.log" 2>&1; then
    cat "$work/game.log"; fail "the installed game did not start against the installed server"
fi
grep -q "game started" "$work/game.log" || { cat "$work/game.log"; fail "no game start"; }
[ -n "$(ls -A "$work/xdg/Pinvale/Pinvale" 2>/dev/null)" ] || fail "nothing saved in the XDG data folder"
[ -s "$work/state/pinvale.db" ] || fail "the server stored nothing in its data folder"
echo "installed_packages: $version installed, served and played; removed again"
