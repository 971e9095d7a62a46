#!/usr/bin/env bash
# Installs what is missing, builds, starts the private database server with an
# empty central database and the current year's database, writes a
# configuration file pointing at them, and launches the program. On an empty
# central database the program shows its first-run wizard.
#
#   tools/run.sh            keep the databases as they are when they exist
#   tools/run.sh --fresh    start again from empty databases
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ORVANE_BUILD_DIR:-$ROOT/build}
CONFIG=$ROOT/.local/config_orvane.ini

"$ROOT/tools/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=${ORVANE_BUILD_TYPE:-None} >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target orvane orvane-encipher
"$ROOT/tools/db-server.sh" start
eval "$("$ROOT/tools/db-server.sh" env)"

exists() {
  [ -n "$("$ROOT/tools/db-server.sh" sql -N -e "SHOW DATABASES LIKE '$1'")" ]
}
# A server the tests have marked is theirs: they drop its databases.
if exists orvane_test_server; then
  echo "Attention : ce serveur ($ORVANE_DB_PORT) porte la marque des tests, qui suppriment ses bases à chaque" \
       "passage ; pour garder des données, choisissez un autre ORVANE_DB_DIR et ORVANE_DB_PORT." >&2
fi
year=$(date +%Y)
code="$year/$((year + 1))"
if [ "${1:-}" = "--fresh" ] || ! exists orvane; then
  "$ROOT/tools/db-server.sh" create-central
fi
if [ "${1:-}" = "--fresh" ] || ! exists "bd_${year}_$((year + 1))"; then
  "$ROOT/tools/db-server.sh" create-year "$code"
fi

# The program only reads enciphered values.
mapfile -t values < <("$BUILD/orvane-encipher" orvane "$ORVANE_DB_HOST" "$ORVANE_DB_PORT" \
                      "$ORVANE_DB_USER" "$ORVANE_DB_PASSWORD")
mkdir -p "$(dirname "$CONFIG")"
cat > "$CONFIG" <<INI
[database]
name=${values[0]}
server=${values[1]}
port=${values[2]}
user=${values[3]}
password=${values[4]}
INI

# Sounds, images and the help document are looked up beside the working directory.
cd "$ROOT/resources"
exec "$BUILD/orvane" --config "$CONFIG"
