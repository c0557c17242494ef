#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its content tools need.
# Only missing packages are installed; runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libegl1 libgl1-mesa-dri libegl-mesa0
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xdg-utils
)
if [ "${MEWLCHIME_CONTENT_TOOLS:-0}" = 1 ]; then
  # Only needed to regenerate resources/ (tools/README.md).
  packages+=(librsvg2-bin lame sox fonts-motoya-l-maruberi fonts-quicksand imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
