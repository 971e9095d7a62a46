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
trap 'rm -f "$install_log"' EXIT
"$ROOT/tools/install-deps.sh" >"$install_log" 2>&1 &
installing=$!
installed() {
  wait "$installing" || { cat "$install_log" >&2; echo "L'installation des paquets des tests a échoué." >&2; exit 1; }
}
# Ninja for a new build folder: make's recursive runs and the steps it hands
# to cmake cost about 60 s of processor time of a clean build that Ninja
# does not spend. A folder already set up keeps its generator.
generator=()
[ -f "$BUILD/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-None} >/dev/null
BUILD_JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
TEST_JOBS=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

# The build's programs are many, and most entries of the suite need only one
# of them: each entry is labelled with that program. A test program's entries,
# and the benchmarks' runs, start as soon as the build says their program is
# built, while the others still compile (the build's last minute compiles a
# few test programs, too few to keep every processor busy); the rest of the
# suite (the scripts) starts side by side once everything is built. Arguments
# given to this script (a filter, say) go to every run.
declare -A labelled=()
while IFS= read -r label; do
  labelled[$label]=1
done < <(cd "$BUILD" && ctest --print-labels | sed -n 's/^  *//p')
started=()
runs=()
run_logs=()
start_program() {
  local program=$1 log
  shift
  installed_once
  log=$(mktemp)
  (cd "$BUILD" && ctest --output-on-failure --timeout 900 -j "$TEST_JOBS" -L "^$program\$" "$@") >"$log" 2>&1 &
  runs+=($!)
  run_logs+=("$log")
  started+=("$program")
}
packages_ready=
installed_once() { [ -n "$packages_ready" ] || { installed; packages_ready=1; }; }

build_status=1
while IFS= read -r line; do
  if [[ $line == BUILD_STATUS=* ]]; then
    build_status=${line#BUILD_STATUS=}
    continue
  fi
  echo "$line"
  # "Built target NAME" (make) or "[n/N] Linking CXX executable DIR/NAME"
  # (Ninja, once the link is done).
  if [[ $line =~ (Built\ target\ |Linking\ CXX\ executable\ [a-z]+/)(tests_[a-z]+|orvane-bench)$ ]] \
     && [ -n "${labelled[${BASH_REMATCH[2]}]+set}" ]; then
    start_program "${BASH_REMATCH[2]}" "$@"
  fi
done < <(cmake --build "$BUILD" -j "$BUILD_JOBS" 2>&1; echo "BUILD_STATUS=$?")

status=0
if [ "$build_status" = 0 ]; then
  installed_once
  rest=$(printf '^%s$|' "${started[@]}")
  (cd "$BUILD" && ctest --output-on-failure --timeout 900 -j "$TEST_JOBS" -LE "${rest%|}" "$@") || status=$?
else
  status=$build_status
fi
for i in "${!runs[@]}"; do
  run_status=0
  wait "${runs[$i]}" || run_status=$?
  echo "=== ${started[$i]} (lancé dès sa compilation) ==="
  cat "${run_logs[$i]}"
  rm -f "${run_logs[$i]}"
  (( status != 0 )) || status=$run_status
done
exit "$status"
