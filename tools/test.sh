#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a private database
# server of the tests' own, never the one tools/run.sh gives a school: its own
# folder (.local/mariadb-test) and port (3417), which ORVANE_DB_DIR and
# ORVANE_DB_PORT change. The server is started here and stopped at the end,
# whether the tests pass or not; one already running is left running.
# The tests drop and rebuild orvane and year databases, so they refuse a
# server holding them without the tests' mark (see tests/support/TestServerMark.h).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ORVANE_BUILD_DIR:-$ROOT/build}
export ORVANE_DB_DIR=${ORVANE_DB_DIR:-$ROOT/.local/mariadb-test}
export ORVANE_DB_PORT=${ORVANE_DB_PORT:-3417}

"$ROOT/tools/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-None} >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
if ! "$ROOT/tools/db-server.sh" status; then
  "$ROOT/tools/db-server.sh" start
  trap '"$ROOT/tools/db-server.sh" stop' EXIT
fi
eval "$("$ROOT/tools/db-server.sh" env)"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --timeout 900 "$@"
