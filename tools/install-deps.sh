#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  rapidjson-dev libcurl4-openssl-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libcairo2-dev libpng-dev libxtst-dev
  libcgal-dev libgmp-dev libmpfr-dev libboost-dev
  libfontconfig-dev libglib2.0-dev fonts-dejavu-core
  libcpp-httplib-dev libssl-dev openssl
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth dbus-x11 ca-certificates python3
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
