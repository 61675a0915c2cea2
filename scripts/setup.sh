#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the
# running program need. Safe to run again: apt-get skips what is installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache clang-format pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools libgl-dev
  libqt6sql6-sqlite libqt6printsupport6
  libzint-dev libcurl4-openssl-dev libharfbuzz-dev
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus dbus-x11
  libbenchmark-dev libgtest-dev
  poppler-utils python3-aiosmtpd openssl
  cups cups-client cups-bsd printer-driver-cups-pdf
  xdg-utils sqlite3 fonts-dejavu-core fonts-urw-base35
  libsqlite3-dev
  dpkg-dev appstream lintian file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
