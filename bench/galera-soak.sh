#!/usr/bin/env bash
# The payment soak on a three-node MariaDB Galera cluster on this machine: how
# a school that outgrows one server would run. Starts the cluster (Debian's
# galera-4; node 1 bootstraps it, nodes 2 and 3 join by rsync state transfer),
# runs the soak with its cashiers spread over the three nodes, and stops the
# cluster, whatever the soak's outcome. A benchmark, not a test.
#
#   bench/galera-soak.sh [BUILD_DIR] [--runs N] [soak options...]
#
# --runs N soaks N times in a row on the same cluster (each soak builds its
# year database anew) and stops at the first run that fails; last lines give
# the figures of every run (payments per second, conflicts tried again, the
# run's duration and the machine's load average as it ended). The
# soak's exit code is the script's. Its figures include the tries that met a
# conflict and were tried again: on a cluster, a row locked on one node is
# not locked on the others, and the loser learns it as a deadlock (1213).
#
# Some cashiers' operations are group payments (the soak's --group-every and
# --group-size): one receipt per member, all on every node or none.
#
# The soak waits until every node has applied the cluster's last write set,
# then checks each node's payment records on its own and compares the nodes'
# money tables. When anything fails, the money tables of every node are kept
# before the cluster stops: a dump per node, the rows that differ between
# node 1 and each other node, the soak's output and the nodes' logs, in
# ORVANE_GALERA_FAILURES (default .local/galera-failures)/<date>-run<N>.
#
# Settings (environment): ORVANE_GALERA_DIR (data folders, default
# .local/galera), ORVANE_GALERA_PORT (first node's SQL port, default 3511; the
# other nodes take the next ones; replication ports are 10 above, state
# transfer ports 20 and 30 above: 3 nodes keep within 33 ports of the first),
# ORVANE_DB_USER, ORVANE_DB_PASSWORD, ORVANE_GALERA_KEEP (1: the cluster keeps
# running after the last soak; the next run stops it), ORVANE_GALERA_RELOADS
# (seconds, such as 0.05: while the cashiers work, each node has the year's
# triggers read again that often, as a workstation does after a save refused
# by a half-read trigger; the reload must never hold up what the node applies
# for the others).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then BUILD=$1; shift; fi
RUNS=1
SOAK_OPTIONS=()
while [ $# -gt 0 ]; do
  if [ "$1" = --runs ]; then
    RUNS=${2:?--runs takes a number}
    shift 2
  else
    SOAK_OPTIONS+=("$1")
    shift
  fi
done
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || { echo "--runs: a whole number of runs, 1 or more" >&2; exit 2; }
FAILURES=${ORVANE_GALERA_FAILURES:-$ROOT/.local/galera-failures}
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
group_port() { echo $(( $(sql_port "$1") + 10 )); }
ist_port() { echo $(( $(sql_port "$1") + 20 )); }
sst_port() { echo $(( $(sql_port "$1") + 30 )); }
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
# Reads do not wait for the node to apply what the cluster committed
# (wsrep_sync_wait 0, the server's default, as on a school's cluster): the
# program's saves must hold on a node behind the others. The soak's closing
# checks wait for every node themselves.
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

# The money tables a payment or a cancellation writes, with the columns their
# rows are ordered by: a node's dump and its rows compare line for line.
MONEY_TABLES=(recu:numero versement:id eleve:mat
              solde_eleve_frais:mat_eleve,id_frais recu_frais:id
              verse_tranche_eleve:id_tranche_eleve compteur_recu:id)

last_committed() { root_client "$1" -N -e "SHOW STATUS LIKE 'wsrep_last_committed'" | cut -f2; }

# Until every node has applied the same last write set (twice alike, a
# moment apart), so that what differs between nodes is never a node behind.
wait_for_nodes_alike() {
  local seen previous=
  for _ in $(seq 1 120); do
    seen=$(for n in "${NODES[@]}"; do last_committed "$n"; done | sort -u | tr '\n' ' ')
    [ "$(wc -w <<<"$seen")" = 1 ] && [ "$seen" = "$previous" ] && return 0
    previous=$seen
    sleep 0.5
  done
  echo "the nodes did not reach the same last write set: $seen" >&2
  return 1
}

# Each node's money tables, dumped and as ordered rows, and the rows in which
# each node differs from node 1, kept in a folder of their own. Each node is
# read as it stands, once the nodes have applied the same last write set or
# given up doing so; a node that left the cluster is read too (dirty reads),
# and one that does not answer is named, the others still kept.
keep_failure() {
  local run=$1 log=$2 kept
  kept="$FAILURES/$(date -u +%Y%m%dT%H%M%S)-run$run"
  mkdir -p "$kept"
  cp "$log" "$kept/soak.log"
  wait_for_nodes_alike || true
  local database=
  for n in "${NODES[@]}"; do
    [ -n "$database" ] || database=$(root_client "$n" -N -e "SHOW DATABASES LIKE 'bd\\_%'" 2>/dev/null | head -1) || true
  done
  for n in "${NODES[@]}"; do
    mkdir -p "$kept/node$n"
    cp "$(node_dir "$n")/error.log" "$kept/node$n/error.log"
    root_client "$n" -N -e "SHOW STATUS WHERE Variable_name IN ('wsrep_last_committed', 'wsrep_local_state_comment',
      'wsrep_cluster_status', 'wsrep_cluster_size')" >"$kept/node$n/status" 2>&1 \
      || echo "node $n did not answer"
    local names=()
    for entry in "${MONEY_TABLES[@]}"; do
      local table=${entry%%:*} order=${entry#*:}
      names+=("$table")
      root_client "$n" -N --batch -e "SET SESSION wsrep_dirty_reads = ON; SELECT * FROM \`$database\`.$table ORDER BY $order" \
        >"$kept/node$n/$table.tsv" 2>>"$kept/node$n/status" || true
    done
    mariadb-dump --no-defaults --socket="$(socket "$n")" -u root --skip-dump-date --order-by-primary \
      --skip-triggers "$database" "${names[@]}" >"$kept/node$n/dump.sql" 2>>"$kept/node$n/status" || true
  done
  local differ=0
  for n in "${NODES[@]:1}"; do
    for entry in "${MONEY_TABLES[@]}"; do
      local table=${entry%%:*}
      if ! diff "$kept/node1/$table.tsv" "$kept/node$n/$table.tsv" >"$kept/diff-node1-node$n-$table.txt"; then
        differ=1
        echo "node $n differs from node 1 in $table:"
        head -20 "$kept/diff-node1-node$n-$table.txt"
      else
        rm "$kept/diff-node1-node$n-$table.txt"
      fi
    done
  done
  [ "$differ" = 0 ] && echo "the nodes' money tables are identical (each node applied write set $(last_committed 1))"
  echo "kept for a look: $kept"
}

start_cluster() {
  # A fresh cluster each time: the data folders of an earlier one would hold a
  # cluster state that node 1 cannot bootstrap from without being told it is safe.
  stop_cluster
  rm -rf "$DIR"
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
}

# Until killed: the year's triggers read again on node N, every PAUSE seconds,
# through the program's account, once the soak has made the year.
reload_triggers_on() {
  local n=$1 pause=$2 database=
  while [ -z "$database" ]; do
    sleep "$pause"
    database=$(root_client "$n" -N -e "SHOW DATABASES LIKE 'bd\\_%'" 2>/dev/null | head -1)
  done
  while true; do
    mariadb --no-defaults -h 127.0.0.1 -P "$(sql_port "$n")" -u "$APP_USER" -p"$APP_PASSWORD" "$database" \
      -e "CALL recharger_declencheurs()" >/dev/null 2>&1 || true
    sleep "$pause"
  done
}

# One soak on a fresh cluster; its output goes to the log too.
soak_once() {
  local log=$1 servers=() reloaders=()
  for n in "${NODES[@]}"; do servers+=("127.0.0.1:$(sql_port "$n")"); done
  if [ -n "${ORVANE_GALERA_RELOADS:-}" ]; then
    for n in "${NODES[@]}"; do
      reload_triggers_on "$n" "$ORVANE_GALERA_RELOADS" &
      reloaders+=($!)
    done
  fi
  local status=0
  ORVANE_DB_HOST=127.0.0.1 ORVANE_DB_PORT=$(sql_port 1) ORVANE_DB_USER=$APP_USER ORVANE_DB_PASSWORD=$APP_PASSWORD \
    ORVANE_DB_ADMIN_USER=$ADMIN_USER ORVANE_DB_ADMIN_PASSWORD=$ADMIN_PASSWORD \
    "$BUILD/bench/bench_payment_soak" --servers "$(IFS=,; echo "${servers[*]}")" "${SOAK_OPTIONS[@]}" \
    >"$log" 2>&1 || status=$?
  for pid in "${reloaders[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  for n in "${NODES[@]}"; do
    echo "node $n, since the cluster started: $(root_client "$n" -N -e "SHOW STATUS LIKE 'wsrep_local_cert_failures'" | tr '\t' ' '), $(root_client "$n" -N -e "SHOW STATUS LIKE 'wsrep_local_bf_aborts'" | tr '\t' ' ')" >>"$log"
  done
  cat "$log"
  return $status
}

# ORVANE_GALERA_KEEP=1 leaves the cluster of the last run running for inspection.
[ "${ORVANE_GALERA_KEEP:-0}" = 1 ] || trap stop_cluster EXIT
mkdir -p "$ROOT/.local"
LOG=$(mktemp "$ROOT/.local/galera-soak.XXXXXX.log")
FIGURES=()
start_cluster
for run in $(seq 1 "$RUNS"); do
  [ "$RUNS" = 1 ] || echo "=== run $run of $RUNS ($(date -u +%H:%M:%S))"
  status=0
  started=$SECONDS
  soak_once "$LOG" || status=$?
  if [ "$status" != 0 ]; then
    echo "run $run failed (exit $status)"
    keep_failure "$run" "$LOG"
    rm -f "$LOG"
    exit "$status"
  fi
  # The machine's load (its one-minute average as the run ends) beside each
  # run's figures: on a shared machine it says much of the speed.
  FIGURES+=("$(sed -n 's/^wall time .*, \([0-9.]*\) payments\/s$/\1/p' "$LOG") payments/s, $(sed -n 's/.*tried again \([0-9]*\)$/\1/p' "$LOG") retried, $((SECONDS - started)) s, load $(cut -d' ' -f1 /proc/loadavg)")
done
rm -f "$LOG"
if [ "$RUNS" -gt 1 ]; then
  echo "$RUNS runs in a row, all clean:"
  for i in "${!FIGURES[@]}"; do echo "  run $((i + 1)): ${FIGURES[$i]}"; done
fi
