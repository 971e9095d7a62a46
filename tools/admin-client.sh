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
