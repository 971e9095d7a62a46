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

# What only the tests need (the server, fonts...) is installed while the
# build runs; no test starts before it is there.
"$ROOT/tools/install-deps.sh" --build
install_log=$(mktemp)
early_log=$(mktemp)
trap 'rm -f "$install_log" "$early_log"' EXIT
"$ROOT/tools/install-deps.sh" >"$install_log" 2>&1 &
installing=$!
installed() {
  wait "$installing" || { cat "$install_log" >&2; echo "L'installation des paquets des tests a échoué." >&2; exit 1; }
}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-None} >/dev/null
BUILD_JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
TEST_JOBS=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

# The write catalogue's program is the suite's longest and spends most of it
# waiting (lost replies, lock waits), not computing: its shards start as soon
# as it is built, while the other programs still compile, and the rest of the
# suite runs once everything is built. Arguments given to this script (a
# filter, say) go to both runs.
EARLY='^tests_writes_'
cmake --build "$BUILD" -j "$BUILD_JOBS" --target tests_writes
installed
(cd "$BUILD" && ctest --output-on-failure --timeout 900 -j "$TEST_JOBS" -R "$EARLY" "$@") \
  >"$early_log" 2>&1 &
early=$!
status=0
if cmake --build "$BUILD" -j "$BUILD_JOBS"; then
  (cd "$BUILD" && ctest --output-on-failure --timeout 900 -j "$TEST_JOBS" -E "$EARLY" "$@") || status=$?
else
  status=$?
fi
early_status=0
wait "$early" || early_status=$?
echo "=== Programmes lancés pendant la compilation ($EARLY) ==="
cat "$early_log"
(( status != 0 )) && exit "$status"
exit "$early_status"
