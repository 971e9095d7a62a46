#!/usr/bin/env bash
# Runs one entry of the test suite on a private database server of its own,
# so that the suite's programs run side by side: each drops and rebuilds
# `orvane` and year databases, and the central database must bear that name.
#
#   tools/with-test-server.sh NAME OFFSET COMMAND [ARGUMENT...]
#
# The server lives in $ORVANE_TEST_DB_DIR/NAME (.local/mariadb-test/NAME by
# default) on port $ORVANE_TEST_DB_PORT + OFFSET (3417 + OFFSET by default),
# or, when another program holds that port, on the next of the ports the
# entry owns (see below); it is started here and stopped when COMMAND ends,
# whatever its outcome. Each run starts from a new data folder, copied from
# the one installed once for the suite's servers ($ORVANE_TEST_DB_DIR/.installed,
# see ORVANE_DB_SCRATCH in tools/db-server.sh): a server whose rows nobody keeps.
# The settings of tools/run.sh's server (ORVANE_DB_*) never reach it: they are
# cleared, and COMMAND sees only this server's.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
NAME=${1:?name}
OFFSET=${2:?port offset}
shift 2
[[ "$NAME" =~ ^[A-Za-z0-9_-]+$ ]] || { echo "Nom de serveur de test incorrect : $NAME" >&2; exit 2; }
[[ "$OFFSET" =~ ^[0-9]+$ ]] || { echo "Décalage de port incorrect : $OFFSET" >&2; exit 2; }

# Each entry owns the ports base + OFFSET + k × STRIDE (k from 0 to TRIES - 1),
# so the entries of the suite, started side by side, never try the same port.
# A port another program holds (another server, a developer's own) is passed
# over for the entry's next one, and so is one taken between the check and the
# server's own bind (tools/db-server.sh start then ends with 3).
STRIDE=64
TRIES=8
(( OFFSET < STRIDE )) || { echo "Décalage de port trop grand : $OFFSET (au plus $((STRIDE - 1)))" >&2; exit 2; }

base_dir=${ORVANE_TEST_DB_DIR:-$ROOT/.local/mariadb-test}
base_port=${ORVANE_TEST_DB_PORT:-3417}
while IFS= read -r name; do unset "$name"; done < <(compgen -v ORVANE_DB_)
export ORVANE_DB_DIR=$base_dir/$NAME ORVANE_DB_PORT ORVANE_DB_SCRATCH=$base_dir/.installed

# A server a killed run left in this folder is this entry's own: it is
# stopped, and this run takes a port and a new data folder as any other.
"$ROOT/tools/db-server.sh" stop >/dev/null 2>&1 || true
rm -rf "$ORVANE_DB_DIR/data"

tried=()
status=3
for ((k = 0; k < TRIES && status == 3; ++k)); do
  ORVANE_DB_PORT=$((base_port + OFFSET + k * STRIDE))
  tried+=("$ORVANE_DB_PORT")
  status=0
  "$ROOT/tools/db-server.sh" start || status=$?
done
if [ "$status" != 0 ]; then
  echo "Le serveur de test $ORVANE_DB_DIR n'a pas démarré (ports essayés : ${tried[*]})." >&2
  exit 1
fi
trap '"$ROOT/tools/db-server.sh" stop' EXIT
eval "$("$ROOT/tools/db-server.sh" env)"
status=0
"$@" || status=$?
# A server that would not stop keeps its folder; the entry's outcome is the
# command's either way.
if [ "$status" = 0 ]; then
  trap - EXIT
  if "$ROOT/tools/db-server.sh" stop; then rm -rf "$ORVANE_DB_DIR/data"; fi
fi
exit "$status"
