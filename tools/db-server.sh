#!/usr/bin/env bash
# Private MariaDB server for local runs and tests: its own data folder, port and
# socket, with the settings the program expects (case-insensitive table names,
# utf8mb4, ONLY_FULL_GROUP_BY).
#
#   tools/db-server.sh start            start it (initialising the folder once);
#                                       exits with 3, starting nothing, when
#                                       another program holds its port
#   tools/db-server.sh stop             stop it
#   tools/db-server.sh status           exit 0 when it answers
#   tools/db-server.sh create-central   (re)create the central database from db/
#   tools/db-server.sh create-year CODE (re)create the year database of CODE (2011/2012)
#   tools/db-server.sh sql              open a client on it
#   tools/db-server.sh mark-test        mark it as a server of the tests (they
#                                       refuse one holding orvane or a year
#                                       database without that mark)
#
# Two accounts: the program's (ORVANE_DB_USER), holding only what the program
# needs on orvane and the year databases, as db/README.md grants it on a
# school's server; and one for our scripts, tests and benchmarks
# (ORVANE_DB_ADMIN_USER), which create, drop and load databases.
#
# Settings (environment): ORVANE_DB_DIR, ORVANE_DB_PORT, ORVANE_DB_USER, ORVANE_DB_PASSWORD,
# ORVANE_DB_ADMIN_USER, ORVANE_DB_ADMIN_PASSWORD, ORVANE_DB_DURABLE (1: every commit waits for the disk, as a school's server
# should; otherwise the log is flushed about once a second, which is quicker
# for tests). It applies when the server starts: stop it first to change it.
# ORVANE_DB_SCRATCH (a folder): the server is one whose rows nobody keeps, as
# the test suite's are: its data folder is copied from one installed once and
# kept in that folder (an installation costs seconds of processor time, a
# copy a few milliseconds; one is kept per server version and settings), and
# it leaves out what only protects rows from a crash of the machine (see
# scratch_settings). Never with ORVANE_DB_DURABLE=1.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR=${ORVANE_DB_DIR:-$ROOT/.local/mariadb}
PORT=${ORVANE_DB_PORT:-3407}
APP_USER=${ORVANE_DB_USER:-orvane}
APP_PASSWORD=${ORVANE_DB_PASSWORD:-orvane}
ADMIN_USER=${ORVANE_DB_ADMIN_USER:-orvane_admin}
ADMIN_PASSWORD=${ORVANE_DB_ADMIN_PASSWORD:-orvane_admin}
SOCKET=$DIR/mysqld.sock
CNF=$DIR/my.cnf
if [ "${ORVANE_DB_DURABLE:-0}" = 1 ]; then FLUSH_LOG=1; else FLUSH_LOG=2; fi
SCRATCH=${ORVANE_DB_SCRATCH:-}
if [ -n "$SCRATCH" ] && [ "$FLUSH_LOG" = 1 ]; then
  echo "ORVANE_DB_SCRATCH et ORVANE_DB_DURABLE=1 ne vont pas ensemble : un serveur jetable n'attend pas le disque." >&2
  exit 2
fi

admin_client() { mariadb --no-defaults --socket="$SOCKET" -u root "$@"; }

# What the server is set to, whatever its folder and port.
server_settings() {
  cat <<CNF
lower_case_table_names=1
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
sql_mode=ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
transaction-isolation=READ-COMMITTED
innodb_flush_log_at_trx_commit=$FLUSH_LOG
innodb_buffer_pool_size=256M
skip-name-resolve
log-bin-trust-function-creators=1
# No client loads a file of its own machine into the tables (LOAD DATA LOCAL):
# whoever holds the program's account could fill them from any workstation file.
local-infile=0
CNF
  [ -z "$SCRATCH" ] || scratch_settings
}

# A scratch server's rows are thrown away with its folder: no write waits for
# the disk (nor the table definitions, nor the pages, written once, not twice),
# a redo log of 32 MB rather than 96 MB (copied with every folder), a system
# tablespace grown 4 MB at a time rather than 64 (the suite's forty servers
# each grew it once, 3 GB of disk in all), and no list of cached pages saved
# at its stop for its next start.
scratch_settings() {
  cat <<CNF
innodb_flush_method=nosync
sync-frm=0
innodb_doublewrite=0
innodb_log_file_size=32M
innodb_autoextend_increment=4
innodb_buffer_pool_dump_at_shutdown=0
innodb_buffer_pool_load_at_startup=0
CNF
}

# The settings of a server whose data live in folder $1.
config_for() {
  cat <<CNF
[mariadbd]
datadir=$1/data
tmpdir=$1/tmp
socket=$1/mysqld.sock
port=$PORT
bind-address=127.0.0.1
pid-file=$1/mysqld.pid
log-error=$1/error.log
CNF
  server_settings
}

write_config() {
  mkdir -p "$DIR/data" "$DIR/tmp"
  config_for "$DIR" > "$CNF"
}

# Installs a new data folder in $1/data with the settings of $1/my.cnf; a failed
# installation leaves no half-made data folder that a start would take for a
# whole one.
install_data() {
  mariadb-install-db --defaults-file="$1/my.cnf" --user="$(id -un)" --skip-test-db \
    --auth-root-authentication-method=socket >"$1/install.log" 2>&1 \
    || { cat "$1/install.log"; rm -rf "$1/data"; exit 1; }
}

# A scratch server's data folder: a copy of the one installed for this server
# version and these settings, which the first server to need it installs
# (under a lock: servers start side by side).
copy_scratch_data() {
  local key template
  key=$({ mariadbd --version; server_settings; } | sha1sum | cut -c1-16)
  template=$SCRATCH/$key
  mkdir -p "$SCRATCH"
  (
    flock 9
    if [ ! -d "$template/data/mysql" ]; then
      rm -rf "$template.new"
      mkdir -p "$template.new/data" "$template.new/tmp"
      config_for "$template.new" > "$template.new/my.cnf"
      install_data "$template.new"
      mv "$template.new" "$template"
    fi
  ) 9>"$SCRATCH/install.lock"
  rm -rf "$DIR/data.new"
  cp -a "$template/data" "$DIR/data.new"
  rm -rf "$DIR/data"
  mv "$DIR/data.new" "$DIR/data"
}

is_up() { mariadb-admin --no-defaults --socket="$SOCKET" -u root ping >/dev/null 2>&1; }

# Exit status of start when another program holds the port: whoever starts
# the server may try another port.
PORT_TAKEN=3

port_taken() {
  echo "Le port $PORT est pris par un autre programme : le serveur privé $DIR n'y démarre pas." >&2
  exit $PORT_TAKEN
}

# Something already answers on the port.
port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

# The accounts as they must be, on a new data folder as on one an earlier
# version of this script left with a program account holding everything. The
# server's sample database test and its grants to every account (test and
# test_* open to anyone) are removed: no account holds more than is granted here.
set_accounts() {
  local host grants=
  for host in 127.0.0.1 localhost; do
    grants+="
CREATE USER IF NOT EXISTS '$APP_USER'@'$host' IDENTIFIED BY '$APP_PASSWORD';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$APP_USER'@'$host';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON \`orvane\`.* TO '$APP_USER'@'$host';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON \`bd\\_%\`.* TO '$APP_USER'@'$host';"
  done
  # One client for all of it: each costs a tenth of a second of processor time.
  admin_client <<SQL
DELETE FROM mysql.db WHERE Db IN ('test', 'test\\\\_%');
FLUSH PRIVILEGES;
DROP DATABASE IF EXISTS test;
CREATE USER IF NOT EXISTS '$ADMIN_USER'@'127.0.0.1' IDENTIFIED BY '$ADMIN_PASSWORD';
CREATE USER IF NOT EXISTS '$ADMIN_USER'@'localhost' IDENTIFIED BY '$ADMIN_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO '$ADMIN_USER'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO '$ADMIN_USER'@'localhost' WITH GRANT OPTION;
$grants
SQL
}

start() {
  if is_up; then
    local running
    running=$(admin_client -N -e "SELECT @@innodb_flush_log_at_trx_commit")
    [ "$running" = "$FLUSH_LOG" ] || echo "The private database server runs with innodb_flush_log_at_trx_commit=$running; stop it to start it with $FLUSH_LOG." >&2
    set_accounts
    return 0
  fi
  write_config
  port_answers && port_taken
  if [ ! -d "$DIR/data/mysql" ]; then
    if [ -n "$SCRATCH" ]; then copy_scratch_data; else install_data "$DIR"; fi
  fi
  local log_start=0
  [ -f "$DIR/error.log" ] && log_start=$(stat -c %s "$DIR/error.log")
  # The server makes its socket once it takes connections: until then, no
  # client is started to ask it (each costs a tenth of a second of processor
  # time, and a loaded machine takes seconds to start a server). One a killed
  # server left is not its sign.
  rm -f "$SOCKET"
  nohup mariadbd --defaults-file="$CNF" --user="$(id -un)" >/dev/null 2>&1 &
  local server=$!
  for _ in $(seq 1 150); do
    [ -S "$SOCKET" ] && is_up && break
    # A server that gave up (its port taken meanwhile, a damaged folder) is
    # not waited for.
    kill -0 "$server" 2>/dev/null || break
    sleep 0.2
  done
  if ! is_up; then
    # Another program may bind the port between the check above and the
    # server's own bind: this start's lines of the log tell.
    tail -c +$((log_start + 1)) "$DIR/error.log" 2>/dev/null | grep -q "Address already in use" && port_taken
    echo "The private database server did not start:"; tail -20 "$DIR/error.log"; exit 1
  fi
  set_accounts
}

stop() {
  if is_up; then
    mariadb-admin --no-defaults --socket="$SOCKET" -u root shutdown
  fi
}

recreate() {
  local name=$1; shift
  admin_client -e "DROP DATABASE IF EXISTS \`$name\`; CREATE DATABASE \`$name\`;"
  for file in "$@"; do
    admin_client "$name" < "$file"
  done
}

year_database_name() {
  [[ "$1" =~ ^[0-9]{4}/[0-9]{4}$ ]] || { echo "Année scolaire invalide: $1" >&2; exit 2; }
  echo "bd_${1/\//_}"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) is_up ;;
  create-central) recreate orvane "$ROOT/db/central.sql" ;;
  create-year)
    name=$(year_database_name "${2:?year code}")
    files=("$ROOT/db/year.sql")
    [ -f "$ROOT/db/year-data.sql" ] && files+=("$ROOT/db/year-data.sql")
    recreate "$name" "${files[@]}" ;;
  sql) shift; admin_client "$@" ;;
  mark-test)
    is_up || { echo "Le serveur privé ($DIR, port $PORT) ne répond pas : démarrez-le d'abord." >&2; exit 1; }
    admin_client -e "CREATE DATABASE IF NOT EXISTS orvane_test_server"
    echo "Serveur $DIR (port $PORT) marqué comme serveur de tests : les tests y suppriment et recréent orvane et les bases d'années." ;;
  env)
    echo "export ORVANE_DB_HOST=127.0.0.1 ORVANE_DB_PORT=$PORT ORVANE_DB_USER=$APP_USER ORVANE_DB_PASSWORD=$APP_PASSWORD ORVANE_DB_SOCKET=$SOCKET ORVANE_DB_ADMIN_USER=$ADMIN_USER ORVANE_DB_ADMIN_PASSWORD=$ADMIN_PASSWORD" ;;
  *) echo "usage: $0 start|stop|status|create-central|create-year CODE|sql|env|mark-test" >&2; exit 2 ;;
esac
