#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Does nothing when all of them are already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libmariadb-dev qt6-multimedia-dev libqt6multimedia6
  qt6-translations-l10n
  libssl-dev openssl libicu-dev
  libxlsxwriter-dev libminizip-dev zlib1g-dev libjpeg-dev
  mariadb-server mariadb-client
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick
  fonts-liberation fonts-liberation2 fonts-texgyre
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
