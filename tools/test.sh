#!/usr/bin/env bash
# Installs what is missing, builds, starts the private database server and runs every test.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ORVANE_BUILD_DIR:-$ROOT/build}

"$ROOT/tools/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-None} >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
"$ROOT/tools/db-server.sh" start
eval "$("$ROOT/tools/db-server.sh" env)"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --timeout 900 "$@"
