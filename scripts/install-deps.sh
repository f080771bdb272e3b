#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not installed yet
# (with sudo when not run as root). Used by ./test.sh and ./play.sh.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libzip-dev zip
  libsdl2-mixer-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils
  fonts-wqy-microhei fonts-arphic-ukai fonts-noto-cjk
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
