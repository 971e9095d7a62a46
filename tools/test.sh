#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test side by side. Each
# test program and benchmark run of the suite that touches a database has a
# private server of its own (tools/with-test-server.sh), started for it and
# stopped after it, whether it passes or not: folders under
# .local/mariadb-test and ports from 3417 on, which ORVANE_TEST_DB_DIR and
# ORVANE_TEST_DB_PORT change. The settings of tools/run.sh's server
# (ORVANE_DB_*) never reach them. The tests drop and rebuild orvane and year
# databases, so they refuse a server holding them without the tests' mark
# (see tests/support/TestServerMark.h).
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL bound the jobs of the
# build and of the tests (the machine's processors by default).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ORVANE_BUILD_DIR:-$ROOT/build}
export ORVANE_TEST_DB_DIR=${ORVANE_TEST_DB_DIR:-$ROOT/.local/mariadb-test}
export ORVANE_TEST_DB_PORT=${ORVANE_TEST_DB_PORT:-3417}

"$ROOT/tools/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-None} >/dev/null
cmake --build "$BUILD" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --timeout 900 -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
