#!/usr/bin/env bash
# This build's payment soak beside another build's on one durable server of
# this machine: both soaks' cashiers start at the same moment and work over
# the same seconds, and each prints its payments per second. A benchmark, not
# a test.
#
#   bench/payment-soak-beside.sh OTHER_SOAK [--build DIR] [--rounds N] [--payments N] [--students N]
#
# OTHER_SOAK is the other build's bench_payment_soak (it must take --cashiers,
# --payments, --students and --year); each round, each soak rebuilds its own
# year database (the years swap between rounds, so that neither keeps the
# quicker one) with 8 cashiers paying for 200 students, this build's without
# group payments, which the other may not have. Many more payments (2,500
# each) empty those students' accounts before the soaks end: the cashiers
# then spend most turns on students who owe nothing, and the figures tell
# that more than either build; raise --students with --payments.
#
# Why so: a soak's rate is its payments over the time its cashiers took.
# Launched together, the two soaks start their cashiers seconds apart (each
# first loads its year), and one soak's cashiers then work against the other's
# year being loaded; the one that ends first leaves the other alone on the
# machine for its last seconds. Here this build's soak waits, its year built,
# for the other's cashiers' start and starts its own then (its --start-with),
# and from the second round on it is given as many payments as keep it
# working until about when the other ends (half the way there from the last
# round's times, as the other's time moves with this one's): both rates are
# then counted side by side. The server is set so that
# loading two years leaves no debt of pages to write that falls into the
# cashiers' seconds (a redo log and a pool larger than both years, pages
# written back at an SSD's pace); every commit still waits for the disk.
#
# Settings (environment): ORVANE_DB_DIR (the server's folder, default
# .local/soak-beside), ORVANE_DB_PORT (default 3413), and the accounts as for
# tools/db-server.sh. The server is left running, and both soaks' output in
# the folder named last.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OTHER=${1:?usage: $0 OTHER_SOAK [--build DIR] [--rounds N] [--payments N] [--students N]}
shift
BUILD=$ROOT/build
ROUNDS=6
PAYMENTS=1000
STUDENTS=200
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=${2:?}; shift 2 ;;
    --rounds) ROUNDS=${2:?}; shift 2 ;;
    --payments) PAYMENTS=${2:?}; shift 2 ;;
    --students) STUDENTS=${2:?}; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
[ -x "$OTHER" ] || { echo "not a program: $OTHER" >&2; exit 2; }
OURS=$BUILD/bench/bench_payment_soak
[ -x "$OURS" ] || { echo "not built: $OURS" >&2; exit 2; }

export ORVANE_DB_DIR=${ORVANE_DB_DIR:-$ROOT/.local/soak-beside}
export ORVANE_DB_PORT=${ORVANE_DB_PORT:-3413}
export ORVANE_DB_DURABLE=1
"$ROOT/tools/db-server.sh" start
"$ROOT/tools/db-server.sh" sql -e "SET GLOBAL innodb_log_file_size = 1024 * 1024 * 1024;
  SET GLOBAL innodb_buffer_pool_size = 1024 * 1024 * 1024; SET GLOBAL innodb_io_capacity = 2000"
# Sixteen cashiers would otherwise take the processors from the server they wait for.
renice -n -15 -p "$(cat "$ORVANE_DB_DIR/mysqld.pid")" >/dev/null 2>&1 || true

WORK=$(mktemp -d)

# The moment the other soak's cashiers start, from their command line.
other_start() {
  local other=$1 line
  for _ in $(seq 1 3000); do
    line=$(pgrep -a -P "$other" 2>/dev/null | grep -o -- '--start-at [0-9]*' | head -1 || true)
    [ -n "$line" ] && { echo "${line#--start-at }"; return 0; }
    kill -0 "$other" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# The number that ends the first match of a pattern in a soak's output (0 when none).
figure() { grep -o "$1" "$2" | head -1 | grep -o '[0-9.]*$' || echo 0; }

ours_payments=$PAYMENTS
ratios=()
for round in $(seq 1 "$ROUNDS"); do
  if [ $((round % 2)) = 1 ]; then ours_year=2003/2004; other_year=2004/2005; else ours_year=2004/2005; other_year=2003/2004; fi
  start_file=$WORK/start-$round
  "$OURS" --cashiers 8 --payments "$ours_payments" --students "$STUDENTS" --group-every 0 --year "$ours_year" \
    --start-with "$start_file" >"$WORK/ours-$round.log" 2>&1 &
  ours=$!
  # Launched once this build's year is mostly built: its cashiers must be
  # ready when the other's start.
  sleep 5
  "$OTHER" --cashiers 8 --payments "$PAYMENTS" --students "$STUDENTS" --year "$other_year" >"$WORK/other-$round.log" 2>&1 &
  other=$!
  if start=$(other_start "$other"); then
    echo "$start" >"$start_file.new" && mv "$start_file.new" "$start_file"
  else
    echo "$(( $(date +%s%3N) ))" >"$start_file"
  fi
  ours_status=0; other_status=0
  wait "$ours" || ours_status=$?
  wait "$other" || other_status=$?
  ours_rate=$(figure 'wall time [0-9.]* s, [0-9.]*' "$WORK/ours-$round.log")
  other_rate=$(figure 'wall time [0-9.]* s, [0-9.]*' "$WORK/other-$round.log")
  ours_wall=$(figure 'wall time [0-9.]*' "$WORK/ours-$round.log")
  other_wall=$(figure 'wall time [0-9.]*' "$WORK/other-$round.log")
  if [ "$ours_status" != 0 ] || [ "$other_status" != 0 ] || [ "$other_rate" = 0 ]; then
    echo "round $round: a soak failed (this build's: $ours_status, the other's: $other_status); their output:"
    tail -20 "$WORK/ours-$round.log" "$WORK/other-$round.log"
    exit 1
  fi
  # A cashier that started late ends late: told when it is more than a blink.
  late_ms=$(figure 'started at most [0-9]*' "$WORK/ours-$round.log")
  late=
  [ "$late_ms" -le 100 ] || late="a cashier of this build started $late_ms ms late"
  ratio=$(awk -v a="$ours_rate" -v b="$other_rate" 'BEGIN { printf "%.3f", a / b }')
  # The first round gives both soaks as many payments: its ratio is told, not counted.
  [ "$round" = 1 ] && [ "$ROUNDS" -gt 1 ] || ratios+=("$ratio")
  printf 'round %d: this build %s payments/s (%d each, %s s), the other %s payments/s (%d each, %s s): %s×%s\n' \
    "$round" "$ours_rate" "$ours_payments" "$ours_wall" "$other_rate" "$PAYMENTS" "$other_wall" "$ratio" \
    "${late:+ ($late)}"
  ours_payments=$(awk -v p="$ours_payments" -v a="$ours_wall" -v b="$other_wall" -v base="$PAYMENTS" \
    'BEGIN { n = int(p * (1 + (b / a - 1) / 2) + 0.5); if (n < base / 2) n = int(base / 2); if (n > 2 * base) n = 2 * base; print n }')
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1; s += $1 } END {
  printf "ratios from the second round on: least %.3f, median %.3f, mean %.3f, most %.3f over %d rounds\n",
         r[1], (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2), s / NR, r[NR], NR }'
echo "the soaks' output: $WORK"
