#!/usr/bin/env bash
# screenshots.sh GAME OUT: the store pictures the metainfo names, taken by the game itself
# (1080 x 1920): the lane stack of a game under way, and a level-up window.
set -euo pipefail
game=$1
out=$2
scripts=$(cd "$(dirname "$0")/../tools/scripts" && pwd)
assets=$(cd "$(dirname "$0")/../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$game" --headless --log-level error --script "$scripts/twelve-lanes.txt" --data-dir "$work/lanes"
"$game" --screenshot "$out/lanes.png" --frames 120 --log-level error --data-dir "$work/lanes"

# No ad fills, so the level-up window stays up for its picture.
sed 's/^fill_rate = 1.0/fill_rate = 0.0/' "$assets/settings.toml" >"$work/nofill.toml"
"$game" --headless --log-level error --script "$scripts/levelup-ready.txt" --data-dir "$work/levelup"
"$game" --screenshot "$out/levelup.png" --frames 200 --log-level error --settings "$work/nofill.toml" \
    --script "$scripts/levelup-open.txt" --data-dir "$work/levelup"
echo "screenshots: $out/lanes.png $out/levelup.png"
