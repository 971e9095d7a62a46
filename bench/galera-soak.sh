#!/usr/bin/env bash
# The payment soak on a three-node MariaDB Galera cluster on this machine: how
# a school that outgrows one server would run. Starts the cluster (Debian's
# galera-4; node 1 bootstraps it, nodes 2 and 3 join by rsync state transfer),
# runs the soak with its cashiers spread over the three nodes, and stops the
# cluster, whatever the soak's outcome. A benchmark, not a test.
#
#   bench/galera-soak.sh [BUILD_DIR] [soak options...]
#
# The soak's exit code is the script's. Its figures include the tries that met
# a conflict and were tried again: on a cluster, a row locked on one node is
# not locked on the others, and the loser learns it as a deadlock (1213).
#
# Settings (environment): ORVANE_GALERA_DIR (data folders, default
# .local/galera), ORVANE_GALERA_PORT (first node's SQL port, default 3511; the
# other nodes take the next ones; replication ports are 1060 above, state
# transfer ports 1070 and 1080 above), ORVANE_DB_USER, ORVANE_DB_PASSWORD,
# ORVANE_GALERA_KEEP (1: the cluster keeps running after the soak; the next
# run stops it).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
[ $# -gt 0 ] && shift
DIR=${ORVANE_GALERA_DIR:-$ROOT/.local/galera}
FIRST_PORT=${ORVANE_GALERA_PORT:-3511}
APP_USER=${ORVANE_DB_USER:-orvane}
APP_PASSWORD=${ORVANE_DB_PASSWORD:-orvane}
ADMIN_USER=${ORVANE_DB_ADMIN_USER:-orvane_admin}
ADMIN_PASSWORD=${ORVANE_DB_ADMIN_PASSWORD:-orvane_admin}
PROVIDER=/usr/lib/galera/libgalera_smm.so
NODES=(1 2 3)

[ -f "$PROVIDER" ] || { echo "Galera is missing: apt-get install galera-4 rsync" >&2; exit 2; }
command -v rsync >/dev/null || { echo "rsync is missing: apt-get install rsync" >&2; exit 2; }

sql_port() { echo $((FIRST_PORT + $1 - 1)); }
group_port() { echo $(( $(sql_port "$1") + 1060 )); }
ist_port() { echo $(( $(sql_port "$1") + 1070 )); }
sst_port() { echo $(( $(sql_port "$1") + 1080 )); }
node_dir() { echo "$DIR/node$1"; }
socket() { echo "$(node_dir "$1")/mysqld.sock"; }
root_client() { mariadb --no-defaults --socket="$(socket "$1")" -u root "${@:2}"; }
is_up() { mariadb-admin --no-defaults --socket="$(socket "$1")" -u root ping >/dev/null 2>&1; }

cluster_address() {
  local members=()
  for n in "${NODES[@]}"; do members+=("127.0.0.1:$(group_port "$n")"); done
  (IFS=,; echo "gcomm://${members[*]}")
}

# The settings of tools/db-server.sh (what the program expects of its server,
# with durable commits), plus those Galera needs.
write_config() {
  local n=$1 dir
  dir=$(node_dir "$n")
  mkdir -p "$dir/data"
  cat > "$dir/my.cnf" <<CNF
[mariadbd]
datadir=$dir/data
socket=$(socket "$n")
port=$(sql_port "$n")
bind-address=127.0.0.1
pid-file=$dir/mysqld.pid
log-error=$dir/error.log
lower_case_table_names=1
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
sql_mode=ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
transaction-isolation=READ-COMMITTED
innodb_flush_log_at_trx_commit=1
innodb_buffer_pool_size=256M
skip-name-resolve
log-bin-trust-function-creators=1
binlog_format=ROW
default_storage_engine=InnoDB
innodb_autoinc_lock_mode=2
wsrep_on=ON
wsrep_provider=$PROVIDER
wsrep_cluster_name=orvane_bench
wsrep_cluster_address=$(cluster_address)
wsrep_node_name=node$n
wsrep_node_address=127.0.0.1:$(group_port "$n")
wsrep_provider_options="gmcast.listen_addr=tcp://127.0.0.1:$(group_port "$n");ist.recv_addr=127.0.0.1:$(ist_port "$n")"
wsrep_sst_method=rsync
wsrep_sst_receive_address=127.0.0.1:$(sst_port "$n")
# A read waits until the node has applied what the cluster committed before
# it: the soak's closing checks read through node 1 the receipts the
# cashiers of nodes 2 and 3 saved a moment earlier.
wsrep_sync_wait=1
CNF
  # rsync state transfer runs as the server's own user.
  chown -R mysql:mysql "$dir"
}

start_node() {
  local n=$1 dir
  dir=$(node_dir "$n")
  write_config "$n"
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --defaults-file="$dir/my.cnf" --user=mysql \
      --auth-root-authentication-method=socket >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log"; exit 1; }
  fi
  local bootstrap=()
  [ "$n" = 1 ] && bootstrap=(--wsrep-new-cluster)
  nohup mariadbd --defaults-file="$dir/my.cnf" --user=mysql "${bootstrap[@]}" >/dev/null 2>&1 &
  for _ in $(seq 1 240); do
    if is_up "$n" && [ "$(root_client "$n" -N -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" | cut -f2)" = Synced ]; then
      return 0
    fi
    sleep 0.5
  done
  echo "Node $n did not join the cluster:" >&2
  tail -30 "$dir/error.log" >&2
  exit 1
}

stop_cluster() {
  for ((i = ${#NODES[@]} - 1; i >= 0; i--)); do
    local n=${NODES[$i]}
    is_up "$n" && mariadb-admin --no-defaults --socket="$(socket "$n")" -u root shutdown || true
  done
}

# A fresh cluster each run: the data folders of an earlier run would hold a
# cluster state that node 1 cannot bootstrap from without being told it is safe.
stop_cluster
rm -rf "$DIR"
# ORVANE_GALERA_KEEP=1 leaves the cluster running for inspection.
[ "${ORVANE_GALERA_KEEP:-0}" = 1 ] || trap stop_cluster EXIT
for n in "${NODES[@]}"; do start_node "$n"; done
# The accounts replicate from node 1 to the others.
root_client 1 <<SQL
CREATE USER IF NOT EXISTS '$APP_USER'@'127.0.0.1' IDENTIFIED BY '$APP_PASSWORD';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON \`orvane\`.* TO '$APP_USER'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON \`bd\\_%\`.* TO '$APP_USER'@'127.0.0.1';
CREATE USER IF NOT EXISTS '$ADMIN_USER'@'127.0.0.1' IDENTIFIED BY '$ADMIN_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO '$ADMIN_USER'@'127.0.0.1' WITH GRANT OPTION;
SQL
echo "cluster size: $(root_client 1 -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2) nodes"

servers=()
for n in "${NODES[@]}"; do servers+=("127.0.0.1:$(sql_port "$n")"); done
status=0
ORVANE_DB_HOST=127.0.0.1 ORVANE_DB_PORT=$(sql_port 1) ORVANE_DB_USER=$APP_USER ORVANE_DB_PASSWORD=$APP_PASSWORD \
  ORVANE_DB_ADMIN_USER=$ADMIN_USER ORVANE_DB_ADMIN_PASSWORD=$ADMIN_PASSWORD \
  "$BUILD/bench/bench_payment_soak" --servers "$(IFS=,; echo "${servers[*]}")" "$@" || status=$?
for n in "${NODES[@]}"; do
  echo "node $n: $(root_client "$n" -N -e "SHOW STATUS LIKE 'wsrep_local_cert_failures'" | tr '\t' ' '), $(root_client "$n" -N -e "SHOW STATUS LIKE 'wsrep_local_bf_aborts'" | tr '\t' ' ')"
done
exit $status
