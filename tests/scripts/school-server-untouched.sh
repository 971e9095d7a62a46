#!/usr/bin/env bash
# The test command must never touch a school's server. On private servers of
# its own (tools/db-server.sh in temporary folders):
#  1. school: a server set up as tools/run.sh leaves a school (orvane listing
#     the current year, its year database with the establishment row): the
#     program given (a test program or a benchmark of the suite, with its
#     arguments), pointed at it, stops with the refusal, and the server holds
#     exactly what it held;
#  2. fresh: a fresh server is marked and taken by the test program given,
#     then taken again by a second run of it (what a developer's own test
#     server meets).
# The suite runs the first for each of its programs, as soon as it is built.
#
#   school-server-untouched.sh ROOT school PROGRAM [ARGUMENT...]
#   school-server-untouched.sh ROOT fresh TEST_PROGRAM
set -euo pipefail
ROOT=$1
CASE=$2
shift 2
[ $# -gt 0 ] || { echo "school-server-untouched.sh: programme manquant" >&2; exit 2; }

work=$(mktemp -d)
started=()
cleanup() {
  local dir
  for dir in "${started[@]}"; do ORVANE_DB_DIR=$dir "$ROOT/tools/db-server.sh" stop || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "ECHEC : $*" >&2; exit 1; }
# Other developers run this beside their own servers.
. "$(dirname "$0")/free-port.sh"

# Starts a private server in $work/$1 and points ORVANE_DB_* at it; another
# port is tried when one was taken meanwhile.
start_server() {
  export ORVANE_DB_DIR=$work/$1 ORVANE_DB_PORT
  # Its data folder copied from the one the suite's servers share.
  export ORVANE_DB_SCRATCH=${ORVANE_TEST_DB_DIR:-$ROOT/.local/mariadb-test}/.installed
  started+=("$ORVANE_DB_DIR")
  local try
  for try in 1 2 3; do
    ORVANE_DB_PORT=$(free_port)
    if "$ROOT/tools/db-server.sh" start >"$work/start-$1.log" 2>&1; then
      eval "$("$ROOT/tools/db-server.sh" env)"
      return 0
    fi
    "$ROOT/tools/db-server.sh" stop >/dev/null 2>&1 || true
  done
  cat "$work/start-$1.log" >&2
  fail "le serveur privé $1 n'a pas démarré"
}
sql() { "$ROOT/tools/db-server.sh" sql -N -e "$1"; }

# 1. A school's server.
school_server() {
  start_server school
  local year code db
  year=$(date +%Y)
  code="$year/$((year + 1))"
  db="bd_${year}_$((year + 1))"
  "$ROOT/tools/db-server.sh" create-central
  "$ROOT/tools/db-server.sh" create-year "$code"
  sql "INSERT INTO orvane.annee_scolaire (code, active, date_debut, nom_etablissement)
       VALUES ('$code', '1', CURDATE(), 'Lycée de Nordville');
       INSERT INTO \`$db\`.configuration (nom_fr, ville) VALUES ('Lycée de Nordville', 'Nordville');"
  state() {
    sql "SELECT GROUP_CONCAT(SCHEMA_NAME ORDER BY SCHEMA_NAME) FROM information_schema.SCHEMATA;
         SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA IN ('orvane', '$db');
         SELECT code, active, nom_etablissement FROM orvane.annee_scolaire;
         SELECT nom_fr, ville, age_min, age_max FROM \`$db\`.configuration;"
  }
  local before after output status=0
  before=$(state)
  output=$("$@" 2>&1) || status=$?
  [ "$status" != 0 ] || fail "$* a réussi sur le serveur d'un établissement"
  grep -q "Serveur 127.0.0.1:$ORVANE_DB_PORT refusé pour les tests" <<<"$output" \
    || { echo "$output" | tail -20 >&2; fail "$* ne dit pas qu'il refuse le serveur"; }
  after=$(state)
  [ "$before" = "$after" ] || fail "le serveur de l'établissement a changé :
avant : $before
après : $after"
  echo "Serveur d'un établissement : $(basename "$1") l'a refusé, rien n'a changé."
}

# 2. A fresh server, then the same server again.
fresh_server() {
  start_server fresh
  local run
  for run in 1 2; do
    "$1" --gtest_color=no --gtest_filter='UniteCDepartementTest.*' >"$work/run$run.log" 2>&1 \
      || { tail -30 "$work/run$run.log" >&2; fail "passage $run des tests refusé ou en échec sur un serveur de tests"; }
  done
  [ -n "$(sql "SHOW DATABASES LIKE 'orvane\\_test\\_server'")" ] || fail "le serveur de tests n'a pas reçu sa marque"
  echo "Serveur neuf : marqué au premier passage, repris au second."
}

case $CASE in
  school) school_server "$@" ;;
  fresh) fresh_server "$1" ;;
  *) echo "school-server-untouched.sh: cas inconnu $CASE (school ou fresh)" >&2; exit 2 ;;
esac
