#!/usr/bin/env bash
# Runs one entry of the test suite on a private database server of its own,
# so that the suite's programs run side by side: each drops and rebuilds
# `orvane` and year databases, and the central database must bear that name.
#
#   tools/with-test-server.sh NAME OFFSET COMMAND [ARGUMENT...]
#
# The server lives in $ORVANE_TEST_DB_DIR/NAME (.local/mariadb-test/NAME by
# default) on port $ORVANE_TEST_DB_PORT + OFFSET (3417 + OFFSET by default);
# it is started here and stopped when COMMAND ends, whatever its outcome. The
# settings of tools/run.sh's server (ORVANE_DB_*) never reach it: they are
# cleared, and COMMAND sees only this server's.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
NAME=${1:?name}
OFFSET=${2:?port offset}
shift 2
[[ "$NAME" =~ ^[A-Za-z0-9_-]+$ ]] || { echo "Nom de serveur de test incorrect : $NAME" >&2; exit 2; }
[[ "$OFFSET" =~ ^[0-9]+$ ]] || { echo "Décalage de port incorrect : $OFFSET" >&2; exit 2; }

base_dir=${ORVANE_TEST_DB_DIR:-$ROOT/.local/mariadb-test}
base_port=${ORVANE_TEST_DB_PORT:-3417}
while IFS= read -r name; do unset "$name"; done < <(compgen -v ORVANE_DB_)
export ORVANE_DB_DIR=$base_dir/$NAME ORVANE_DB_PORT=$((base_port + OFFSET))

"$ROOT/tools/db-server.sh" start || {
  echo "Le serveur de test $ORVANE_DB_DIR (port $ORVANE_DB_PORT) n'a pas démarré." >&2
  exit 1
}
trap '"$ROOT/tools/db-server.sh" stop' EXIT
eval "$("$ROOT/tools/db-server.sh" env)"
"$@"
