#!/usr/bin/env bash
# The test command takes free ports: an entry of the suite whose port another
# program holds runs on the next port it owns, entries started side by side
# never take the same one, and only an entry that finds every port it owns
# held fails, saying so. On servers of its own (tools/with-test-server.sh in a
# temporary folder), from a base port nobody uses:
#  - offset 0: its first port answers (a listener) and its second is bound
#    without listening, as a program that takes it between the check and the
#    server's own bind leaves it: it runs on its third;
#  - offset 1, started at the same time: its first port answers: it runs on
#    its second;
#  - offset 2: every port it owns answers: it fails and runs nothing.
#
#   ports-held.sh ROOT
set -euo pipefail
ROOT=$1
. "$(dirname "$0")/free-port.sh"
# As in tools/with-test-server.sh.
STRIDE=64
TRIES=8

work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  local dir
  for dir in "$work"/servers/*; do
    [ -d "$dir" ] && ORVANE_DB_DIR=$dir "$ROOT/tools/db-server.sh" stop >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "ECHEC : $*" >&2; exit 1; }

owned() { local k; for ((k = 0; k < TRIES; ++k)); do echo $(($1 + $2 + k * STRIDE)); done; }

# A base whose ports for the three offsets are all free.
choose_base() {
  local _ port all_free
  base=
  for _ in $(seq 1 50); do
    base=$(free_port)
    all_free=1
    for port in $(owned "$base" 0) $(owned "$base" 1) $(owned "$base" 2); do
      port_is_free "$port" || { all_free=; break; }
    done
    [ -n "$all_free" ] && return 0
  done
  base=
  return 1
}

# Another program holding ports: listening, or only bound. A port found free
# may still be bound meanwhile (an outgoing connection of the suite's other
# entries takes one of these ports as its own end): the holder then fails to
# bind it, and another base is chosen.
hold_ports() {
  local holds=("listen:$base" "bound:$((base + STRIDE))" "listen:$((base + 1))") port _
  for port in $(owned "$base" 2); do holds+=("listen:$port"); done
  rm -f "$work/holder.out"
  perl -e '
    use Socket;
    my @held;
    for (@ARGV) {
      my ($how, $port) = split /:/;
      socket(my $socket, PF_INET, SOCK_STREAM, 0) or die "socket: $!";
      bind($socket, sockaddr_in($port, inet_aton("127.0.0.1"))) or die "bind $port: $!";
      listen($socket, 5) or die "listen $port: $!" if $how eq "listen";
      push @held, $socket;
    }
    print STDOUT "ready\n";
    close STDOUT;
    sleep 3600;' "${holds[@]}" >"$work/holder.out" &
  holder=$!
  for _ in $(seq 1 50); do
    grep -q ready "$work/holder.out" 2>/dev/null && return 0
    kill -0 "$holder" 2>/dev/null || { holder=; return 1; }
    sleep 0.1
  done
  kill "$holder" 2>/dev/null
  holder=
  return 1
}

held=
for _ in $(seq 1 10); do
  choose_base || fail "aucune plage de ports libre"
  hold_ports && { held=1; break; }
done
[ -n "$held" ] || fail "le programme qui tient les ports n'a pas démarré"

export ORVANE_TEST_DB_DIR=$work/servers ORVANE_TEST_DB_PORT=$base
# The command run on the server: the port it answers on.
report_port='mariadb --no-defaults -h 127.0.0.1 -P "$ORVANE_DB_PORT" -u "$ORVANE_DB_USER" -p"$ORVANE_DB_PASSWORD" -N -e "SELECT @@port" >"$1"'
run_entry() {
  "$ROOT/tools/with-test-server.sh" "entry$1" "$1" bash -c "$report_port" _ "$work/port-$1" >"$work/entry-$1.log" 2>&1
}
run_entry 0 & first=$!
run_entry 1 & second=$!
status=0
run_entry 2 || status=$?
wait "$first" || { cat "$work/entry-0.log" >&2; fail "l'entrée 0 a échoué"; }
wait "$second" || { cat "$work/entry-1.log" >&2; fail "l'entrée 1 a échoué"; }

[ "$(cat "$work/port-0")" = $((base + 2 * STRIDE)) ] || fail "l'entrée 0 tourne sur le port $(cat "$work/port-0"), pas $((base + 2 * STRIDE))"
[ "$(cat "$work/port-1")" = $((base + 1 + STRIDE)) ] || fail "l'entrée 1 tourne sur le port $(cat "$work/port-1"), pas $((base + 1 + STRIDE))"
grep -q "Le port $base est pris par un autre programme" "$work/entry-0.log" || fail "l'entrée 0 ne dit pas le port pris"

[ "$status" != 0 ] || fail "l'entrée 2 a tourné alors que tous ses ports sont pris"
[ ! -e "$work/port-2" ] || fail "l'entrée 2 a lancé sa commande"
grep -q "n'a pas démarré (ports essayés : $(owned "$base" 2 | tr '\n' ' ' | sed 's/ $//'))" "$work/entry-2.log" \
  || { cat "$work/entry-2.log" >&2; fail "l'entrée 2 ne dit pas les ports essayés"; }

# The other program keeps its ports, and the entries' servers are stopped.
kill -0 "$holder" 2>/dev/null || fail "le programme qui tenait les ports s'est arrêté"
! port_is_free "$base" || fail "le port $base n'est plus tenu"
for entry in 0 1; do
  ! ORVANE_DB_DIR=$work/servers/entry$entry "$ROOT/tools/db-server.sh" status || fail "le serveur de l'entrée $entry tourne encore"
done
echo "Ports pris passés : entrées sur $(cat "$work/port-0") et $(cat "$work/port-1"), entrée sans port refusée."
