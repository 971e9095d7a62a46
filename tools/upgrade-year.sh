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
# For each year it takes the year's upgrade lock (a second run at once is
# refused), ends the session an interrupted run of its own left on the server,
# says which server and database it changes and what it found, and stops,
# changing nothing, while a workstation is connected to that year. Then, in
# one session: db/upgrade/shape.sql (columns and keys of the tables an earlier
# year.sql made), db/upgrade/unique_keys.sql (keys that rows already stored
# would break are left out and those rows listed), db/year.sql itself with its
# missing tables created and every trigger and routine replaced word for word,
# db/upgrade/recount.sql (the balance summary, what was paid per instalment
# row and the class head counts counted again from the rows),
# db/upgrade/administrator_rights.sql on a year that recorded no version (the
# first version's administrator given the rights he lacks), and last the
# schema's version, without which the program refuses the year. It ends by
# saying what it changed: tables, columns, keys, routines and triggers. Every
# step looks before it changes: after a failure or a kill it is run again as it
# stands, and a second run changes nothing. Its clients end with it, killed
# included.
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
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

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

# The shape of a year, one line per table, column, key, routine and trigger:
# its kind, its name and what it is (a digest where the text is long).
SHAPE_QUERY="
  SELECT 'table', TABLE_NAME, '' FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()
  UNION ALL
  SELECT 'colonne', CONCAT(TABLE_NAME, '.', COLUMN_NAME),
         MD5(CONCAT_WS('|', COLUMN_TYPE, IS_NULLABLE, COALESCE(COLUMN_DEFAULT, '(aucun)'), EXTRA,
                       COALESCE(GENERATION_EXPRESSION, ''), COALESCE(COLLATION_NAME, '')))
  FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()
  UNION ALL
  SELECT 'clé', CONCAT(TABLE_NAME, '.', INDEX_NAME),
         CONCAT(IF(NON_UNIQUE = 0, 'unique ', ''), '(', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX SEPARATOR ', '), ')')
  FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE
  UNION ALL
  SELECT 'routine', R.ROUTINE_NAME,
         MD5(CONCAT_WS('|', R.ROUTINE_TYPE, R.ROUTINE_DEFINITION, R.DTD_IDENTIFIER, R.SQL_DATA_ACCESS, R.SECURITY_TYPE,
                       R.IS_DETERMINISTIC,
                       (SELECT GROUP_CONCAT(CONCAT_WS(' ', P.PARAMETER_MODE, P.PARAMETER_NAME, P.DTD_IDENTIFIER)
                                            ORDER BY P.ORDINAL_POSITION)
                        FROM information_schema.PARAMETERS P
                        WHERE P.SPECIFIC_SCHEMA = R.ROUTINE_SCHEMA AND P.SPECIFIC_NAME = R.SPECIFIC_NAME
                          AND P.ROUTINE_TYPE = R.ROUTINE_TYPE)))
  FROM information_schema.ROUTINES R WHERE R.ROUTINE_SCHEMA = DATABASE()
  UNION ALL
  SELECT 'déclencheur', TRIGGER_NAME, MD5(CONCAT_WS('|', EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_STATEMENT))
  FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"

# What changed between two shapes, in French, one line per kind of change;
# the columns and keys of a table created are those of the table.
shape_changes() {
  awk -F'\t' '
    function add(kind, name) { lists[kind] = lists[kind] (lists[kind] == "" ? "" : ", ") name }
    function table_of(name) { return substr(name, 1, index(name, ".") - 1) }
    NR == FNR { before[$1 "\t" $2] = $3; next }
    { after[$1 "\t" $2] = $3 }
    END {
      n = asorti(after, names)
      for (i = 1; i <= n; i++) {
        split(names[i], part, "\t"); kind = part[1]; name = part[2]
        if (!(names[i] in before)) {
          if ((kind == "colonne" || kind == "clé") && !(("table\t" table_of(name)) in before)) continue
          add(kind "+", kind == "clé" ? name " " after[names[i]] : name)
        } else if (before[names[i]] != after[names[i]])
          add(kind "~", kind == "clé" ? name " " before[names[i]] " devient " after[names[i]] : name)
      }
      n = asorti(before, names)
      for (i = 1; i <= n; i++) {
        if (names[i] in after) continue
        split(names[i], part, "\t")
        add(part[1] "-", part[2])
      }
      split("table+ Tables créées|colonne+ Colonnes ajoutées|colonne~ Colonnes changées|colonne- Colonnes retirées|" \
            "clé+ Clés ajoutées|clé~ Clés refaites|clé- Clés retirées|routine+ Routines créées|" \
            "routine~ Routines remplacées (texte changé)|routine- Routines retirées|déclencheur+ Déclencheurs créés|" \
            "déclencheur~ Déclencheurs remplacés (texte changé)|déclencheur- Déclencheurs retirés|table- Tables retirées",
            titles, "|")
      said = 0
      for (i = 1; i in titles; i++) {
        kind = substr(titles[i], 1, index(titles[i], " ") - 1)
        if (kind in lists) { print substr(titles[i], index(titles[i], " ") + 1) " : " lists[kind] "."; said = 1 }
      }
      if (!said) print "Aucun changement de ses tables, colonnes, clés, routines ni déclencheurs."
    }' "$1" "$2"
}

# A session of an upgrade's own: it holds a lock named after its number, so
# that a later run knows it for one of ours (left by a run that was killed)
# and not a workstation's.
OWN_SESSION_MARK=orvane_mise_a_jour_session_
OWN_SESSION_SQL="DO GET_LOCK(CONCAT('$OWN_SESSION_MARK', CONNECTION_ID()), 0);"

# Ends the sessions an interrupted upgrade of the year left on the server
# (still running the statement they had when their client was killed): what
# they had not finished is undone by the server, and this run does it again.
end_leftover_sessions() {
  local db=$1 leftovers id
  leftovers=$(client --batch -N -e "SELECT ID FROM information_schema.PROCESSLIST
    WHERE DB = '$db' AND ID <> CONNECTION_ID() AND IS_USED_LOCK(CONCAT('$OWN_SESSION_MARK', ID)) = ID") || return 1
  [ -z "$leftovers" ] && return 0
  for id in $leftovers; do
    echo "  Session n° $id laissée sur $db par une mise à jour interrompue : arrêtée (le serveur annule ce" \
         "qu'elle n'avait pas fini ; cette mise à jour le refait)."
    client -e "KILL $id" 2>/dev/null || true
  done
  # The server ends a killed session once it has undone its work.
  for _ in $(seq 1 600); do
    [ -z "$(client --batch -N -e "SELECT ID FROM information_schema.PROCESSLIST WHERE ID IN ($(echo $leftovers | tr ' ' ','))")" ] \
      && return 0
    sleep 0.5
  done
  echo "Echec : la session laissée par la mise à jour interrompue de $db ne s'est pas terminée. Rien n'a été changé." >&2
  return 1
}

# Upgrades one year; 0 done, 1 refused or failed, 3 done but unique keys left out.
upgrade_year() {
  local code=$1 db
  if ! [[ $code =~ $CODE_SHAPE ]]; then
    echo "Année '$code' ignorée : ce code ne nomme pas une base d'année." >&2
    return 1
  fi
  db=bd_${code//\//_}
  # A run killed a moment ago frees the lock as soon as the server sees its
  # client gone: a short wait lets that through, another run still at work is refused.
  local lock=orvane_mise_a_jour_$db taken=0
  take_lock "$lock" 3 || taken=$?
  if [ "$taken" = 1 ]; then
    echo "Echec : une autre mise à jour de $db (année $code) est en cours sur le serveur $HOST:$PORT (session" \
         "n° $LOCK_HOLDER). Rien n'a été changé : attendez qu'elle finisse ; relancée ensuite, la commande ne" \
         "fera que ce qui resterait à faire." >&2
    return 1
  elif [ "$taken" != 0 ]; then
    echo "Echec : le serveur $HOST:$PORT n'a pas répondu ou a refusé la connexion (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  fi
  upgrade_locked_year "$code" "$db" || { taken=$?; release_lock "$lock"; return $taken; }
  release_lock "$lock"
}

upgrade_locked_year() {
  local code=$1 db=$2
  end_leftover_sessions "$db" || return 1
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

  client --batch -N "$db" -e "$SHAPE_QUERY" | sort > "$WORK/avant" || {
    echo "Echec : lecture de la base $db impossible (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  }
  {
    echo "$OWN_SESSION_SQL"
    cat "$ROOT/db/upgrade/shape.sql" "$ROOT/db/upgrade/receipt_other_fees.sql" "$ROOT/db/upgrade/unique_keys.sql"
    year_schema
    cat "$ROOT/db/upgrade/recount.sql"
    # Years made before versions were recorded include every year of the
    # first version, whose wizard gave its administrator eight rights.
    [ -z "$found" ] && cat "$ROOT/db/upgrade/administrator_rights.sql"
    version_function
  } > "$WORK/etapes.sql"
  local failed=0
  client_dying_with_script --batch "$db" < "$WORK/etapes.sql" > "$WORK/rapport" 2>&1 || failed=1
  sed 's/^/  /' "$WORK/rapport"
  if [ "$failed" = 1 ]; then
    local refused
    refused=$(client --batch -N -e "SELECT COUNT(*) = 0 FROM information_schema.ROUTINES
                                    WHERE ROUTINE_SCHEMA = '$db' AND ROUTINE_NAME = 'version_schema'") || refused=1
    if [ "$refused" = 1 ]; then
      echo "Echec : la mise à jour de $db s'est arrêtée (voir ci-dessus) ; le programme refuse cette année jusqu'à" \
           "la fin de la mise à jour : corrigez la cause, puis relancez la commande pour $code." >&2
    else
      echo "Echec : la mise à jour de $db s'est arrêtée (voir ci-dessus) avant de changer l'année, que le" \
           "programme ouvre comme avant : corrigez la cause, puis relancez la commande pour $code." >&2
    fi
    return 1
  fi
  if client --batch -N "$db" -e "$SHAPE_QUERY" | sort > "$WORK/apres"; then
    shape_changes "$WORK/avant" "$WORK/apres" | sed 's/^/  /'
  fi
  if ! grep -q "Toutes les clés uniques sont en place." "$WORK/rapport"; then
    echo "Base $db à jour (version $VERSION), sauf les clés uniques ci-dessus : corrigez ces lignes avec le programme" \
         "(renommer, retirer le doublon), puis relancez la commande pour $code."
    return 3
  fi
  echo "Base $db à jour (version $VERSION) ; soldes, sommes versées par tranche et effectifs recomptés."
}

status=0
for code in "${CODES[@]}"; do
  upgrade_year "$code" || { rc=$?; [ "$status" = 1 ] || status=$rc; }
done
exit "$status"
