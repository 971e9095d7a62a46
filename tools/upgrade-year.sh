#!/usr/bin/env bash
# Brings a year database made by an earlier db/year.sql to today's shape, its
# rows kept. See db/upgrade/README.md.
#
#   tools/upgrade-year.sh CODE [mariadb client options...]
#   tools/upgrade-year.sh --all [mariadb client options...]
#   ORVANE_DB_HOST=serveur ORVANE_DB_PORT=3306 ORVANE_DB_ADMIN_USER=root tools/upgrade-year.sh 2011/2012
#
# The server and the account are those of tools/new-year.sh: ORVANE_DB_HOST,
# ORVANE_DB_PORT, the administration account ORVANE_DB_ADMIN_USER /
# ORVANE_DB_ADMIN_PASSWORD (asked when only the account is given); client
# options given after the code come last and win. --all upgrades every year
# listed in orvane.annee_scolaire, the former ones included.
#
# For each year it says which server and database it changes and what it
# found, and stops, changing nothing, while a workstation is connected to that
# year. Then: db/upgrade/shape.sql (columns and keys of the tables an earlier
# year.sql made), db/upgrade/unique_keys.sql (keys that rows already stored
# would break are left out and those rows listed), db/year.sql itself with its
# missing tables created and every trigger and routine replaced word for word,
# db/upgrade/recount.sql (the balance summary, what was paid per instalment
# row and the class head counts counted again from the rows), and last the
# schema's version, without which the program refuses the year. Every step
# looks before it changes: after a failure it is run again as it stands, and a
# second run changes nothing.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CODE_SHAPE='^[0-9]{4}/[0-9]{4}$'

if [ $# -lt 1 ]; then
  echo "usage: tools/upgrade-year.sh CODE|--all [mariadb client options...]" >&2
  exit 2
fi
TARGET=$1
shift
if [ "$TARGET" != --all ] && ! [[ $TARGET =~ $CODE_SHAPE ]]; then
  echo "Code d'année scolaire incorrect : '$TARGET' (attendu : comme 2011/2012, ou --all)." >&2
  exit 2
fi

# shellcheck source=tools/admin-client.sh
source "$ROOT/tools/admin-client.sh"

# The version today's year.sql gives, and the names of what it makes.
VERSION=$(sed -n '/^CREATE FUNCTION version_schema()/,$s/^RETURN \([0-9]*\);$/\1/p' "$ROOT/db/year.sql")
names() { sed -n "s/^CREATE \\($1\\) \\([A-Za-z_]*\\)[ (].*/\\2/p" "$ROOT/db/year.sql" | sort; }
declare -A NAMES=([TABLE]="$(names TABLE)" [ROUTINE]="$(names 'FUNCTION\|PROCEDURE')" [TRIGGER]="$(names TRIGGER)")
# What year.sql makes of a kind (TABLE, ROUTINE, TRIGGER) that the state read has not.
missing() {
  local list
  list=$(comm -23 <(echo "${NAMES[$1]}") <(awk -F'\t' -v kind="$1" '$1 == kind {print $2}' <<<"$2" | sort) | paste -sd' ' -)
  echo "${list:-néant}"
}

# year.sql as the upgrade loads it: a table only when missing, every trigger
# and routine replaced, the version left for the end.
year_schema() {
  sed -e '/^CREATE FUNCTION version_schema()/,$d' \
      -e 's/^CREATE TABLE \([A-Za-z_]*\) (/CREATE TABLE IF NOT EXISTS \1 (/' \
      -e 's/^CREATE \(FUNCTION\|PROCEDURE\|TRIGGER\) /CREATE OR REPLACE \1 /' "$ROOT/db/year.sql"
  echo "DELIMITER ;"
}
version_function() { sed -n '/^CREATE FUNCTION version_schema()/,$p' "$ROOT/db/year.sql"; }

# The account must see every session of the server to tell whether a
# workstation is connected.
sees_all=$(client --batch -N -e "SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES
  WHERE GRANTEE = CONCAT('''', SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '''@''', SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''')
    AND PRIVILEGE_TYPE IN ('PROCESS', 'SUPER')") || {
  echo "Echec : le serveur $HOST:$PORT n'a pas répondu ou a refusé la lecture (voir ci-dessus). Rien n'a été changé." >&2
  exit 1
}
if [ "$sees_all" = 0 ]; then
  echo "Echec : le compte $ADMIN_USER ne voit pas les connexions des postes (droit PROCESS) ; rien n'a été changé." >&2
  exit 1
fi

if [ "$TARGET" = --all ]; then
  mapfile -t CODES < <(client --batch -N -e "SELECT code FROM orvane.annee_scolaire ORDER BY code")
  # The central database's tables have not changed since db/central.sql was
  # first written: nothing to bring to it yet.
  echo "Serveur $HOST:$PORT : base orvane à jour (son schéma n'a pas changé) ; années listées : ${CODES[*]:-(aucune)}."
else
  CODES=("$TARGET")
fi

# Upgrades one year; 0 done, 1 refused or failed, 3 done but unique keys left out.
upgrade_year() {
  local code=$1 db
  if ! [[ $code =~ $CODE_SHAPE ]]; then
    echo "Année '$code' ignorée : ce code ne nomme pas une base d'année." >&2
    return 1
  fi
  db=bd_${code//\//_}
  local state
  state=$(client --batch -N -e "
    SELECT 'base', COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$db'
    UNION ALL SELECT 'connexions', COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '$db' AND ID <> CONNECTION_ID()
    UNION ALL SELECT 'version', REPLACE(ROUTINE_DEFINITION, 'RETURN ', '') FROM information_schema.ROUTINES
              WHERE ROUTINE_SCHEMA = '$db' AND ROUTINE_NAME = 'version_schema'
    UNION ALL SELECT 'TABLE', TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$db'
    UNION ALL SELECT 'ROUTINE', ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$db'
    UNION ALL SELECT 'TRIGGER', TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$db'") || {
    echo "Echec : lecture de la base $db impossible (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  }
  local exists connected found
  exists=$(awk -F'\t' '$1 == "base" {print $2}' <<<"$state")
  connected=$(awk -F'\t' '$1 == "connexions" {print $2}' <<<"$state")
  found=$(awk -F'\t' '$1 == "version" {print $2}' <<<"$state")
  if [ "$exists" = 0 ]; then
    echo "Echec : la base $db (année $code) n'existe pas sur le serveur $HOST:$PORT. Rien n'a été changé." >&2
    return 1
  fi
  echo "Serveur $HOST:$PORT : mise à jour de la base $db (année $code), version du schéma trouvée : ${found:-aucune}," \
       "attendue : $VERSION."
  echo "  Tables absentes : $(missing TABLE "$state") ; routines absentes : $(missing ROUTINE "$state") ;" \
       "déclencheurs absents : $(missing TRIGGER "$state")."
  if [ "$connected" != 0 ]; then
    echo "Echec : $connected connexion(s) ouverte(s) sur $db (un poste utilise cette année) : fermez le programme" \
         "sur tous les postes, puis relancez. Rien n'a été changé." >&2
    return 1
  fi

  local report
  report=$({
    cat "$ROOT/db/upgrade/shape.sql" "$ROOT/db/upgrade/receipt_other_fees.sql" "$ROOT/db/upgrade/unique_keys.sql"
    year_schema
    cat "$ROOT/db/upgrade/recount.sql"
    version_function
  } | client --batch "$db") || {
    echo "$report"
    echo "Echec : la mise à jour de $db s'est arrêtée (voir ci-dessus) ; le programme refuse cette année jusqu'à" \
         "la fin de la mise à jour : corrigez la cause, puis relancez tools/upgrade-year.sh $code." >&2
    return 1
  }
  echo "$report" | sed 's/^/  /'
  if ! grep -q "Toutes les clés uniques sont en place." <<<"$report"; then
    echo "Base $db à jour (version $VERSION), sauf les clés uniques ci-dessus : corrigez ces lignes avec le programme" \
         "(renommer, retirer le doublon), puis relancez tools/upgrade-year.sh $code."
    return 3
  fi
  echo "Base $db à jour (version $VERSION) ; soldes, sommes versées par tranche et effectifs recomptés."
}

status=0
for code in "${CODES[@]}"; do
  upgrade_year "$code" || { rc=$?; [ "$status" = 1 ] || status=$rc; }
done
exit "$status"
