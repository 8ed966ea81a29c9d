#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: it only
# installs what dpkg reports missing, and runs apt-get update at most once.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/conf.sh"

# The settings in use hold the system's passwords: say so when they are not private.
conf_check_private "${VENTAS_CONF:-$ROOT/ventas.conf}" setup

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format clang-tidy
  mariadb-server mariadb-client libmariadb-dev galera-4 rsync
  qt6-base-dev qt6-qpa-plugins qt6-charts-dev libgl-dev fonts-dejavu-core
  libcurl4-openssl-dev nlohmann-json3-dev libxlsxwriter-dev liblua5.4-dev
  libfmt-dev libpugixml-dev libzip-dev libxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils python3-aiosmtpd openssl poppler-utils
  xvfb xauth
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg -s "$pkg" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
