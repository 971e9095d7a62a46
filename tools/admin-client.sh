# Sourced by the scripts that change a school's server (tools/new-year.sh,
# tools/upgrade-year.sh) after their own arguments, the client options left
# in "$@": the server of tools/db-server.sh and tools/run.sh (ORVANE_DB_HOST,
# ORVANE_DB_PORT), the administration account (ORVANE_DB_ADMIN_USER,
# ORVANE_DB_ADMIN_PASSWORD) and `client`, the mariadb client on them with
# those options last.

HOST=${ORVANE_DB_HOST:-127.0.0.1}
PORT=${ORVANE_DB_PORT:-3407}
ADMIN_USER=${ORVANE_DB_ADMIN_USER:-orvane_admin}
# The password travels in the environment, not on a command line others can
# list; asked once for an account other than the private server's.
if [ -z "${ORVANE_DB_ADMIN_PASSWORD+set}" ] && [ "$ADMIN_USER" != orvane_admin ] && [ -t 0 ]; then
  read -r -s -p "Mot de passe de $ADMIN_USER sur $HOST:$PORT : " ORVANE_DB_ADMIN_PASSWORD
  echo
fi
export MYSQL_PWD=${ORVANE_DB_ADMIN_PASSWORD:-orvane_admin}
CLIENT_OPTIONS=("$@")

client() {
  mariadb --no-defaults --host="$HOST" --port="$PORT" --user="$ADMIN_USER" "${CLIENT_OPTIONS[@]}" "$@"
}

# The client, run so that it ends with this script, even killed (kill -9):
# the kernel kills it when the script's process dies. Only as a simple command
# the script itself starts ("${DYING_CLIENT[@]}" ...; not inside $(...), a
# pipeline or a function run in the background, whose own shell would outlive
# the script): its input and output go through files.
DYING_CLIENT=(setpriv --pdeathsig KILL mariadb --no-defaults --host="$HOST" --port="$PORT" --user="$ADMIN_USER"
              "${CLIENT_OPTIONS[@]}")

# Named locks of the server (GET_LOCK) held by a session of the script's own
# until the script ends. Its client reads its statements from the script: when
# the script ends, killed included, the client ends with it, the server closes
# the idle session at once and its locks are free for the next run.
# When that client ends before the script (killed alone), bash forgets the
# coprocess: LOCK_SESSION_CLIENT keeps its process number, and
# lock_session_alive tells whether the locks are still the script's.
LOCK_SESSION_CLIENT=
start_lock_session() {
  [ -n "$LOCK_SESSION_CLIENT" ] && return 0
  # Not exec'd: a client killed alone ends a shell of ours, whose notice of
  # the kill is not shown; the client's own errors are.
  coproc LOCK_SESSION { "${DYING_CLIENT[@]}" --batch --skip-column-names --unbuffered 2>&3 3>&-; } 3>&2 2>/dev/null
  LOCK_SESSION_CLIENT=$LOCK_SESSION_PID
}

lock_session_alive() {
  [ -n "${LOCK_SESSION[1]:-}" ] && kill -0 "$LOCK_SESSION_CLIENT" 2>/dev/null
}

# take_lock NAME SECONDS: waits at most SECONDS for the lock. Sets LOCK_HOLDER
# to the server session that holds it (ours when taken) and returns 0 when
# taken, 1 when another session holds it, 2 when the server did not answer.
LOCK_HOLDER=
take_lock() {
  start_lock_session
  lock_session_alive || return 2
  local taken='' input=${LOCK_SESSION[1]} output=${LOCK_SESSION[0]}
  echo "SELECT GET_LOCK('$1', $2), COALESCE(IS_USED_LOCK('$1'), 0);" >&"$input" 2>/dev/null || return 2
  read -r -t $(($2 + 30)) taken LOCK_HOLDER <&"$output" || return 2
  [ "$taken" = 1 ] && return 0
  [ "$taken" = 0 ] && return 1
  return 2
}

release_lock() {
  lock_session_alive || return 0
  echo "DO RELEASE_LOCK('$1');" >&"${LOCK_SESSION[1]}" 2>/dev/null || true
}

# The version of the year's shape that db/year.sql gives (its function
# version_schema(), kept last in the file).
year_sql_version() {
  sed -n '/^CREATE FUNCTION version_schema()/,$s/^RETURN \([0-9]*\);$/\1/p' "$ROOT/db/year.sql"
}

# The SQL expression of the version a year database records, '' when none:
# read from the routine's text, since calling a function the year lacks fails.
recorded_version_sql() {
  echo "COALESCE((SELECT REPLACE(ROUTINE_DEFINITION, 'RETURN ', '') FROM information_schema.ROUTINES
                  WHERE ROUTINE_SCHEMA = $1 AND ROUTINE_TYPE = 'FUNCTION' AND ROUTINE_NAME = 'version_schema'), '')"
}
