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
# changing nothing, while a workstation is connected to that year or while
# another session of the server holds one of the year's tables (a lock a
# session of another database takes is not among the year's connections).
# A year already of today's version is left as it is (only the unique keys
# it lacks are added, by their step alone). Then, in
# one session, the steps of STEPS below: db/upgrade/shape.sql (columns and
# keys of the tables an earlier year.sql made), db/upgrade/unique_keys.sql
# (keys that rows already stored would break are left out and those rows
# listed), db/year.sql itself with its missing tables created and every
# trigger and routine replaced word for word, db/upgrade/recount.sql (the
# balance summary, what was paid per instalment row and the class head counts
# counted again from the rows), db/upgrade/administrator_rights.sql (the first
# version's administrator given the rights he lacks), and last the schema's
# version, without which the program refuses the year. It ends by saying what
# it changed since the year's state before the first run that touched it:
# tables, columns, keys, routines and triggers. Every step looks before it
# changes: after a failure or a kill it is run again as it stands, and a
# second run changes nothing. Its clients end with it, killed included; a run
# whose lock session ends stops.
#
# ORVANE_UPGRADE_STOP_AFTER=STEP (a step of STEPS, or "depart" once the
# starting state is recorded) makes the run kill itself as kill -9 would once
# that step is done: the tests stop it at each step that way.
# ORVANE_UPGRADE_PAUSE_BEFORE=STEP makes the run's session wait, before that
# step, for the rows of orvane.annee_scolaire a test holds (a lock outside
# the year, which the run's probe of the year's tables does not meet): the
# tests meet a run half-way through its steps that way.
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
VERSION=$(year_sql_version)
names() { sed -n "s/^CREATE \\($1\\) \\([A-Za-z_]*\\)[ (].*/\\2/p" "$ROOT/db/year.sql" | sort; }
declare -A NAMES=([TABLE]="$(names TABLE)" [ROUTINE]="$(names 'FUNCTION\|PROCEDURE')" [TRIGGER]="$(names TRIGGER)")
# What year.sql makes of a kind (TABLE, ROUTINE, TRIGGER) that the state read has not.
missing() {
  local list
  list=$(comm -23 <(echo "${NAMES[$1]}") <(awk -F'\t' -v kind="$1" '$1 == kind {print $2}' <<<"$2" | sort) | paste -sd' ' -)
  echo "${list:-néant}"
}

# The unique keys year.sql gives: a year of today's version that lacks some
# (rows that broke them when it was upgraded) still gets them.
NAMES[UNIQUE]=$(sed -n 's/^ *UNIQUE KEY \([A-Za-z_]*\) .*/\1/p' "$ROOT/db/year.sql" | sort)

# year.sql as the upgrade loads it: a table only when missing, every trigger
# and routine replaced, the version left for the end.
year_schema() {
  sed -e '/^CREATE FUNCTION version_schema()/,$d' \
      -e 's/^CREATE TABLE \([A-Za-z_]*\) (/CREATE TABLE IF NOT EXISTS \1 (/' \
      -e 's/^CREATE \(FUNCTION\|PROCEDURE\|TRIGGER\) /CREATE OR REPLACE \1 /' "$ROOT/db/year.sql"
  echo "DELIMITER ;"
}
version_function() { sed -n '/^CREATE FUNCTION version_schema()/,$p' "$ROOT/db/year.sql"; }

# The steps, in their order: a file of db/upgrade/ named after the step, or
# year.sql as the upgrade loads it ("year"), and the version last ("version").
STEPS=(shape receipt_other_fees receipt_texts unique_keys year recount administrator_rights version)
step_sql() {
  case $1 in
    year) year_schema ;;
    version) version_function ;;
    *) cat "$ROOT/db/upgrade/$1.sql" ;;
  esac
}

# The routines the steps make for their own work and drop again: never part
# of what the upgrade says it changed.
HELPER_ROUTINES=$(comm -23 <(sed -n 's/^CREATE \(OR REPLACE \)\{0,1\}\(FUNCTION\|PROCEDURE\) \([A-Za-z_]*\)[ (].*/\3/p' \
                               "$ROOT"/db/upgrade/*.sql | sort -u) <(echo "${NAMES[ROUTINE]}") | paste -sd' ' -)

# The year's state before the first run that touched it (its version and its
# shape), written before anything is changed and dropped once a run has said
# what changed: a run killed on the way, and the next, read the same start.
START_TABLE=mise_a_jour_depart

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
  SELECT 'table', TABLE_NAME, '' FROM information_schema.TABLES
  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME <> '$START_TABLE'
  UNION ALL
  SELECT 'colonne', CONCAT(TABLE_NAME, '.', COLUMN_NAME),
         MD5(CONCAT_WS('|', COLUMN_TYPE, IS_NULLABLE, COALESCE(COLUMN_DEFAULT, '(aucun)'), EXTRA,
                       COALESCE(GENERATION_EXPRESSION, ''), COALESCE(COLLATION_NAME, '')))
  FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME <> '$START_TABLE'
  UNION ALL
  SELECT 'clé', CONCAT(TABLE_NAME, '.', INDEX_NAME),
         CONCAT(IF(NON_UNIQUE = 0, 'unique ', ''), '(', GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX SEPARATOR ', '), ')')
  FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME <> '$START_TABLE'
  GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE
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
  awk -F'\t' -v helpers="$HELPER_ROUTINES" '
    function add(kind, name) { lists[kind] = lists[kind] (lists[kind] == "" ? "" : ", ") name }
    function table_of(name) { return substr(name, 1, index(name, ".") - 1) }
    BEGIN { n = split(helpers, list, " "); for (i = 1; i <= n; i++) helper[list[i]] = 1 }
    $1 == "routine" && ($2 in helper) { next }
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

# The sessions of an upgrade's own on the year (their numbers, one a line).
own_sessions() {
  client --batch -N -e "SELECT ID FROM information_schema.PROCESSLIST
    WHERE DB = '$1' AND ID <> CONNECTION_ID() AND IS_USED_LOCK(CONCAT('$OWN_SESSION_MARK', ID)) = ID"
}

# Ends the given sessions (the server undoes what they had not finished) and
# waits until the server has let them go.
end_sessions() {
  local id
  for id in $1; do client -e "KILL $id" 2>/dev/null || true; done
  for _ in $(seq 1 600); do
    [ -z "$(client --batch -N -e "SELECT ID FROM information_schema.PROCESSLIST WHERE ID IN ($(echo $1 | tr ' ' ','))")" ] \
      && return 0
    sleep 0.5
  done
  return 1
}

# Ends the sessions an interrupted upgrade of the year left on the server
# (still running the statement they had when their client was killed): what
# they had not finished is undone by the server, and this run does it again.
# A run whose lock session was killed alone ends its own at once: a few
# seconds let it do so, so that no run ends another that still lives.
end_leftover_sessions() {
  local db=$1 leftovers
  for _ in $(seq 1 10); do
    leftovers=$(own_sessions "$db") || return 1
    [ -z "$leftovers" ] && return 0
    sleep 0.3
  done
  for id in $leftovers; do
    echo "  Session n° $id laissée sur $db par une mise à jour interrompue : arrêtée (le serveur annule ce" \
         "qu'elle n'avait pas fini ; cette mise à jour le refait)."
  done
  end_sessions "$leftovers" && return 0
  echo "Echec : la session laissée par la mise à jour interrompue de $db ne s'est pas terminée. Rien n'a été changé." >&2
  return 1
}

# The lock session ended before the run (its client killed alone): the lock
# is free to another run, which must not find this one still at work. The run
# ends its own session on the year and stops.
stop_without_lock() {
  local db=$1 code=$2 own
  own=$(own_sessions "$db" 2>/dev/null) || own=
  [ -n "$own" ] && end_sessions "$own" 2>/dev/null
  echo "Echec : la session n° $LOCK_HOLDER, qui tenait le verrou de la mise à jour de $db, s'est arrêtée :" \
       "cette mise à jour s'arrête là (le serveur annule ce qu'elle n'avait pas fini). Relancez la commande pour" \
       "$code : elle reprend depuis l'état de l'année enregistré avant la première mise à jour." >&2
  exit 1
}

# Runs the client on the year with a file as its input and its report in
# another, each statement waiting STATEMENT_WAIT_SECONDS at most for a lock,
# and says every few seconds what those waiting wait for; the run stops if
# its lock session ends first.
load_into_year() {
  local db=$1 code=$2 input=$3 report=$4 loader ticker ended status
  lock_session_alive || stop_without_lock "$db" "$code"
  "${DYING_CLIENT[@]}" --batch --init-command="$BOUNDED_WAITS_SQL" "$db" < "$input" > "$report" 2>&1 &
  loader=$!
  while :; do
    setpriv --pdeathsig KILL sleep "$WAIT_REPORT_SECONDS" &
    ticker=$!
    ended='' status=0
    wait -n -p ended "$loader" "$LOCK_SESSION_CLIENT" "$ticker" || status=$?
    [ "$ended" = "$ticker" ] || break
    say_waits "$db"
  done
  kill -KILL "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  if [ "$ended" != "$loader" ]; then
    kill -KILL "$loader" 2>/dev/null || true
    wait "$loader" 2>/dev/null || true
    sed 's/^/  /' "$report"
    stop_without_lock "$db" "$code"
  fi
  return "$status"
}

# How long the upgrade waits for a lock: the probe, on each of the year's
# tables, before anything is changed; then each statement of its steps (it
# stops there, the step undone, saying on what it waited: run again, it goes
# on). While a statement waits, the run says on what every few seconds.
PROBE_WAIT_SECONDS=2
STATEMENT_WAIT_SECONDS=${ORVANE_UPGRADE_LOCK_WAIT:-60}
WAIT_REPORT_SECONDS=5
BOUNDED_WAITS_SQL="SET SESSION lock_wait_timeout = $STATEMENT_WAIT_SECONDS,
                               innodb_lock_wait_timeout = $STATEMENT_WAIT_SECONDS;"

# The sessions of this run, never named as holding what it waits for: the one
# asking, the lock session, and those marked as an upgrade's.
NOT_OURS="P.ID <> CONNECTION_ID() AND P.ID <> COALESCE(IS_USED_LOCK(CONCAT('$OWN_SESSION_MARK', P.ID)), 0)
          AND P.COMMAND NOT IN ('Daemon', 'Binlog Dump') AND P.USER <> 'system user'"
SESSION_TEXT="CONCAT('session n° ', P.ID, ' (', P.USER, '@', SUBSTRING_INDEX(P.HOST, ':', 1), ', base ',
                     COALESCE(P.DB, 'aucune'), ', ', IF(T.trx_started IS NULL, 'aucune transaction ouverte',
                     CONCAT('transaction ouverte depuis ', TIME_FORMAT(T.trx_started, '%H:%i:%s'))), ')')"

# Who holds locks on the year's tables, one line each: the server's table of
# metadata locks names them when its plugin is loaded; else the server's
# other sessions (a LOCK TABLES leaves no other trace), those with a
# transaction open first.
lock_holders() {
  local db=$1 plugin
  plugin=$(client --batch -N -e "SELECT COUNT(*) FROM information_schema.PLUGINS
                                  WHERE PLUGIN_NAME = 'METADATA_LOCK_INFO' AND PLUGIN_STATUS = 'ACTIVE'") || plugin=0
  if [ "$plugin" = 1 ]; then
    echo "  Verrous tenus par :"
    client --batch -N -e "SELECT CONCAT('    ', $SESSION_TEXT, ' : ', M.tables)
      FROM (SELECT THREAD_ID, GROUP_CONCAT(DISTINCT TABLE_NAME ORDER BY TABLE_NAME SEPARATOR ', ') AS tables
            FROM information_schema.METADATA_LOCK_INFO WHERE TABLE_SCHEMA = '$db' AND TABLE_NAME <> ''
            GROUP BY THREAD_ID) M
      JOIN information_schema.PROCESSLIST P ON P.ID = M.THREAD_ID
      LEFT JOIN information_schema.INNODB_TRX T ON T.trx_mysql_thread_id = P.ID
      WHERE $NOT_OURS AND P.ID <> ${LOCK_HOLDER:-0} ORDER BY P.ID"
    return 0
  fi
  echo "  Le serveur ne dit pas quelle session tient le verrou ; ses autres sessions (celles qui ont une transaction" \
       "ouverte d'abord) :"
  client --batch -N -e "SELECT CONCAT('    ', $SESSION_TEXT)
    FROM information_schema.PROCESSLIST P LEFT JOIN information_schema.INNODB_TRX T ON T.trx_mysql_thread_id = P.ID
    WHERE $NOT_OURS AND P.ID <> ${LOCK_HOLDER:-0}
    ORDER BY T.trx_started IS NULL, T.trx_started, P.ID LIMIT 8"
}

# Before anything is changed: each of the year's tables taken as the steps
# take them (LOCK TABLES ... WRITE waits for every session that reads or
# writes it, a transaction that only read it included), waiting
# PROBE_WAIT_SECONDS at most. Refuses, naming the table and who may hold it,
# when one cannot be taken.
probe_locks() {
  local db=$1 code=$2 table held
  client --batch -N -e "SELECT TABLE_NAME FROM information_schema.TABLES
                        WHERE TABLE_SCHEMA = '$db' AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME" \
    > "$WORK/tables" || {
    echo "Echec : lecture de la base $db impossible (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  }
  {
    echo "SET SESSION lock_wait_timeout = $PROBE_WAIT_SECONDS;"
    while read -r table; do
      echo "SELECT '$table' AS sonde; LOCK TABLES \`$table\` WRITE; UNLOCK TABLES;"
    done < "$WORK/tables"
  } > "$WORK/sonde.sql"
  load_into_year "$db" "$code" "$WORK/sonde.sql" "$WORK/sonde" && return 0
  if ! grep -q '^ERROR 1205 ' "$WORK/sonde"; then
    sed 's/^/  /' "$WORK/sonde"
    echo "Echec : les verrous des tables de $db n'ont pas pu être vérifiés (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  fi
  held=$(awk 'last == "sonde" {table = $0} {last = $0} END {print table}' "$WORK/sonde")
  {
    echo "Echec : la table $held de $db est tenue par une autre session du serveur (verrou non obtenu en" \
         "$PROBE_WAIT_SECONDS s) ; la mise à jour doit pouvoir la prendre pour changer l'année. Rien n'a été changé :" \
         "terminez cette session (ou attendez qu'elle ait fini), puis relancez la commande pour $code."
    lock_holders "$db" || true
  } >&2
  return 1
}

# What the run's own statements wait for, said while they wait: the
# statement, its wait and who may hold what it waits for.
say_waits() {
  local db=$1 waits
  waits=$(client --batch -N -e "SELECT CONCAT('  Attente depuis ', P.TIME, ' s : « ',
                                              LEFT(REGEXP_REPLACE(P.INFO, '[[:space:]]+', ' '), 100), ' » attend ',
                                              IF(P.STATE LIKE 'Waiting for%', CONCAT('un verrou (', P.STATE, ')'),
                                                 'une ligne verrouillée'),
                                              ' (abandon après $STATEMENT_WAIT_SECONDS s).')
    FROM information_schema.PROCESSLIST P
    WHERE P.DB = '$db' AND P.ID = IS_USED_LOCK(CONCAT('$OWN_SESSION_MARK', P.ID))
      AND (P.STATE LIKE 'Waiting for%lock%'
           OR P.ID IN (SELECT trx_mysql_thread_id FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'))
    ") || return 0
  [ -z "$waits" ] && return 0
  echo "$waits"
  lock_holders "$db" || true
}

# The test hook: the run killed as kill -9 would, once the step is done.
stop_after() {
  [ "${ORVANE_UPGRADE_STOP_AFTER:-}" = "$1" ] && kill -KILL $$
  return 0
}

# Whether a year is of today's version with nothing of year.sql's tables,
# routines and triggers missing: no step is needed but its unique keys'.
year_is_current() {
  local found=$1 state=$2 kind
  [ "$found" = "$VERSION" ] || return 1
  for kind in TABLE ROUTINE TRIGGER; do
    [ "$(missing "$kind" "$state")" = néant ] || return 1
  done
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
    UNION ALL SELECT 'version', $(recorded_version_sql "'$db'")
    UNION ALL SELECT 'départ', COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$db' AND TABLE_NAME = '$START_TABLE'
    UNION ALL SELECT 'TABLE', TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$db'
    UNION ALL SELECT 'ROUTINE', ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$db'
    UNION ALL SELECT 'TRIGGER', TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$db'
    UNION ALL SELECT DISTINCT 'UNIQUE', INDEX_NAME FROM information_schema.STATISTICS
              WHERE TABLE_SCHEMA = '$db' AND NON_UNIQUE = 0") || {
    echo "Echec : lecture de la base $db impossible (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  }
  local exists connected found recorded=0
  exists=$(awk -F'\t' '$1 == "base" {print $2}' <<<"$state")
  connected=$(awk -F'\t' '$1 == "connexions" {print $2}' <<<"$state")
  found=$(awk -F'\t' '$1 == "version" {print $2}' <<<"$state")
  if [ "$exists" = 0 ]; then
    echo "Echec : la base $db (année $code) n'existe pas sur le serveur $HOST:$PORT. Rien n'a été changé." >&2
    return 1
  fi
  if [ "$(awk -F'\t' '$1 == "départ" {print $2}' <<<"$state")" = 1 ]; then
    # An earlier run was stopped: its recorded start is the year's.
    local start
    start=$(client --batch -N "$db" -e "SELECT COUNT(*), COALESCE(MAX(IF(genre = 'version', valeur, NULL)), '')
                                          FROM $START_TABLE") || {
      echo "Echec : lecture de la base $db impossible (voir ci-dessus). Rien n'a été changé." >&2
      return 1
    }
    if [ "${start%%$'\t'*}" != 0 ]; then
      recorded=1
      found=${start#*$'\t'}
    fi
  fi
  echo "Serveur $HOST:$PORT : mise à jour de la base $db (année $code), version du schéma trouvée : ${found:-aucune}," \
       "attendue : $VERSION."
  [ "$recorded" = 1 ] &&
    echo "  Reprise d'une mise à jour interrompue : la version et la forme de l'année sont celles d'avant la première."
  echo "  Tables absentes : $(missing TABLE "$state") ; routines absentes : $(missing ROUTINE "$state") ;" \
       "déclencheurs absents : $(missing TRIGGER "$state")."
  local steps=("${STEPS[@]}")
  if [ "$recorded" = 0 ] && year_is_current "$found" "$state"; then
    if [ "$(missing UNIQUE "$state")" = néant ]; then
      echo "Base $db déjà à jour (version $VERSION) : laissée telle quelle." \
           "Aucun changement de ses tables, colonnes, clés, routines ni déclencheurs."
      return 0
    fi
    # Keys left out when it was upgraded (rows that broke them): only their step.
    steps=(unique_keys)
    echo "  Clés uniques absentes : $(missing UNIQUE "$state") ; seule leur étape est faite (version, routines et" \
         "déclencheurs laissés tels quels)."
  fi
  if [ "$connected" != 0 ]; then
    echo "Echec : $connected connexion(s) ouverte(s) sur $db (un poste utilise cette année) : fermez le programme" \
         "sur tous les postes, puis relancez. Rien n'a été changé." >&2
    return 1
  fi
  probe_locks "$db" "$code" || return 1

  if [ "$recorded" = 0 ]; then
    # One statement writes the whole start: a kill leaves it whole or absent.
    cat > "$WORK/depart.sql" <<SQL
CREATE TABLE IF NOT EXISTS $START_TABLE (
  id     INT          NOT NULL AUTO_INCREMENT,
  genre  VARCHAR(20)  NOT NULL,
  nom    VARCHAR(200) NOT NULL,
  valeur TEXT         NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
INSERT INTO $START_TABLE (genre, nom, valeur)
SELECT 'version', '', $(recorded_version_sql 'DATABASE()')
UNION ALL $SHAPE_QUERY;
SQL
    load_into_year "$db" "$code" "$WORK/depart.sql" "$WORK/rapport" || {
      sed 's/^/  /' "$WORK/rapport"
      echo "Echec : l'état de départ de $db n'a pas pu être enregistré (voir ci-dessus). Rien n'a été changé." >&2
      return 1
    }
    stop_after depart
  fi
  client --batch -N "$db" -e "SELECT genre, nom, valeur FROM $START_TABLE WHERE genre <> 'version'" \
    | sort > "$WORK/avant" || {
    echo "Echec : lecture de la base $db impossible (voir ci-dessus). Rien n'a été changé." >&2
    return 1
  }
  local stop_step=${ORVANE_UPGRADE_STOP_AFTER:-} step
  {
    echo "$OWN_SESSION_SQL"
    for step in "${steps[@]}"; do
      [ "$step" = "${ORVANE_UPGRADE_PAUSE_BEFORE:-}" ] &&
        echo "SELECT COUNT(*) AS pause FROM orvane.annee_scolaire FOR UPDATE;"
      step_sql "$step"
      [ "$step" = "$stop_step" ] && break
    done
  } > "$WORK/etapes.sql"
  local failed=0
  load_into_year "$db" "$code" "$WORK/etapes.sql" "$WORK/rapport" || failed=1
  sed 's/^/  /' "$WORK/rapport"
  [ "$failed" = 0 ] && [ -n "$stop_step" ] && stop_after "$stop_step"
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
  # Said what changed: the next run starts from the year as it is now.
  echo "DROP TABLE IF EXISTS $START_TABLE;" > "$WORK/fin.sql"
  load_into_year "$db" "$code" "$WORK/fin.sql" "$WORK/rapport-fin" || sed 's/^/  /' "$WORK/rapport-fin"
  if ! grep -q "Toutes les clés uniques sont en place." "$WORK/rapport"; then
    echo "Base $db à jour (version $VERSION), sauf les clés uniques ci-dessus : corrigez ces lignes avec le programme" \
         "(renommer, retirer le doublon), puis relancez la commande pour $code."
    return 3
  fi
  if [ "${steps[*]}" = unique_keys ]; then
    echo "Base $db à jour (version $VERSION) ; clés uniques ajoutées."
  else
    echo "Base $db à jour (version $VERSION) ; soldes, sommes versées par tranche et effectifs recomptés."
  fi
}

status=0
for code in "${CODES[@]}"; do
  upgrade_year "$code" || { rc=$?; [ "$status" = 1 ] || status=$rc; }
done
exit "$status"
