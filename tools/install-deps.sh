#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Does nothing when all of them are already there.
set -euo pipefail

# What the build needs, then what only running the program or the tests
# needs (the server, fonts, a display, the PDF and picture tools).
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config git lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libmariadb-dev qt6-multimedia-dev libqt6multimedia6
  libssl-dev openssl libicu-dev
  libxlsxwriter-dev libminizip-dev zlib1g-dev libjpeg-dev
  libgtest-dev libbenchmark-dev
)
RUN_PACKAGES=(
  qt6-translations-l10n
  mariadb-server mariadb-client
  xvfb xauth x11-apps imagemagick
  fonts-liberation fonts-liberation2 fonts-texgyre
  poppler-utils
)

# `install-deps.sh --build` installs only what the build needs, so that the
# test command can compile while the rest is installed.
PACKAGES=("${BUILD_PACKAGES[@]}")
[ "${1:-}" = "--build" ] || PACKAGES+=("${RUN_PACKAGES[@]}")

# One query for the whole list: one per package cost seconds of processor
# time, the package database read again for each.
declare -A installed=()
while read -r name status; do
  [ "$status" != "install ok installed" ] || installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]+set}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
