#!/usr/bin/env bash
# Installs the Debian packages the build, the game, the tests and the fuzz targets need (Xvfb and
# xdotool for the tests that play the game in a real window).
# Idempotent: only what is missing is installed, and the package lists are refreshed only when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev
  libboost-dev libboost-system-dev
  libssl-dev openssl zlib1g-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev libtomlplusplus-dev
  libsqlite3-dev libpq-dev postgresql nginx-light curl
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libsimdjson-dev
  fonts-dejavu-core fonts-wqy-microhei
  python3 nodejs
  xvfb xdotool
  clang libclang-rt-dev clang-format clang-tidy
  dpkg-dev file lintian desktop-file-utils appstream systemd
  chromium chromium-driver
)

missing=()
# Node's own distribution ships npm inside the nodejs package; Debian's splits it out.
if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: installed ${missing[*]}"
