#!/usr/bin/env bash
# Opens a new school year on a school's server: the program registers a year
# only in its first-run wizard, on an empty central database, and has no
# screen that opens or activates one. See db/README.md, "A new school year".
#
#   tools/new-year.sh NEW_CODE FROM_CODE [mariadb client options...]
#   tools/new-year.sh 2012/2013 2011/2012
#   ORVANE_DB_HOST=serveur ORVANE_DB_PORT=3306 ORVANE_DB_ADMIN_USER=root tools/new-year.sh 2012/2013 2011/2012
#
# The server is the one tools/db-server.sh and tools/run.sh use: ORVANE_DB_HOST
# and ORVANE_DB_PORT (as `eval "$(tools/db-server.sh env)"` sets them), reached
# with the administration account ORVANE_DB_ADMIN_USER / ORVANE_DB_ADMIN_PASSWORD
# (the program's own account may not create a database; the password is asked
# when only the account is given); client options given after the codes come
# last and win.
#
# It says which server and databases it is about to change, then creates the
# year database bd_<NEW_CODE> from db/, copies from the FROM_CODE year the
# establishment, its parameters and matricule formats, the user accounts and
# their rights, the school's structure (languages, sections, levels, classes
# with no student, rooms, exams, series, banks), the expense categories and
# their charges and the reduction reasons, and lists the new year in the
# central database orvane as the active one, all rows in one transaction.
# Fees, the fees each cashier may collect, students, payments, expenses and
# the journal are not copied: it ends by saying what the school must set up
# again in the program before its first payment. Nothing
# is done when the new year is listed or its database exists already, or when
# the year copied is not listed, has no database or is of another version than
# db/year.sql (an earlier one is named with its upgrade command), or while
# another run of this script is under way on the server (a lock its session
# holds).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CODE_SHAPE='^[0-9]{4}/[0-9]{4}$'

if [ $# -lt 2 ]; then
  echo "usage: tools/new-year.sh NEW_CODE FROM_CODE [mariadb client options...]" >&2
  exit 2
fi
NEW_CODE=$1
FROM_CODE=$2
shift 2
# The codes become database names and SQL literals: only this shape is taken,
# and a school year ends the year after it starts.
for code in "$NEW_CODE" "$FROM_CODE"; do
  if ! [[ $code =~ $CODE_SHAPE ]] || (( 10#${code:5:4} != 10#${code:0:4} + 1 )); then
    echo "Code d'année scolaire incorrect : '$code' (attendu : deux années qui se suivent, comme 2012/2013)." >&2
    exit 2
  fi
done
if [ "$NEW_CODE" = "$FROM_CODE" ]; then
  echo "La nouvelle année doit être différente de l'année copiée." >&2
  exit 2
fi
NEW_DB=bd_${NEW_CODE//\//_}
FROM_DB=bd_${FROM_CODE//\//_}

# shellcheck source=tools/admin-client.sh
source "$ROOT/tools/admin-client.sh"

# Tables copied whole, in this order; classe is copied apart (no student yet).
COPIED=(configuration parametres_values parametre_etat generation_matricule
        utilisateur droits langue section niveau salle examens series examens_series banque
        catcharge charge motif_reduction)

# One new year at a time on a server: a second run while one is under way is
# refused, naming the year still active, rather than both listing their year
# and one of them silently losing the active flag.
take_lock orvane_nouvelle_annee 0 || {
  rc=$?
  if [ "$rc" = 1 ]; then
    active_now=$(client --batch -N -e "SELECT COALESCE(GROUP_CONCAT(code), '(aucune)') FROM orvane.annee_scolaire
                                       WHERE active = '1'") || active_now='(illisible)'
    echo "Echec : une autre création d'année (tools/new-year.sh) est en cours sur le serveur $HOST:$PORT" \
         "(session n° $LOCK_HOLDER) ; l'année active est $active_now. Rien n'a été changé : attendez la fin de" \
         "l'autre création, vérifiez l'année active, puis relancez si besoin." >&2
  else
    echo "Echec : le serveur $HOST:$PORT n'a pas répondu ou a refusé la connexion (voir ci-dessus). Rien n'a été changé." >&2
  fi
  exit 1
}

# What the server holds now, read before anything is changed.
state=$(client --batch -N -e "
  SELECT (SELECT COUNT(*) FROM orvane.annee_scolaire WHERE code = '$NEW_CODE'),
         (SELECT COUNT(*) FROM orvane.annee_scolaire WHERE code = '$FROM_CODE'),
         (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$NEW_DB'),
         (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$FROM_DB'),
         COALESCE((SELECT GROUP_CONCAT(code) FROM orvane.annee_scolaire WHERE active = '1'), '(aucune)'),
         COALESCE(NULLIF($(recorded_version_sql "'$FROM_DB'"), ''), 'aucune')") || {
  echo "Echec : le serveur $HOST:$PORT n'a pas répondu ou a refusé la lecture (voir ci-dessus). Rien n'a été changé." >&2
  exit 1
}
IFS=$'\t' read -r new_listed from_listed new_exists from_exists active_year from_version <<<"$state"

refuse() {
  echo "Echec : $1 Rien n'a été changé sur le serveur $HOST:$PORT." >&2
  exit 1
}
[ "$new_listed" = 0 ] || refuse "l'année $NEW_CODE est déjà listée dans orvane.annee_scolaire."
[ "$new_exists" = 0 ] || refuse "la base $NEW_DB existe déjà."
[ "$from_listed" = 1 ] || refuse "l'année $FROM_CODE n'est pas listée dans orvane.annee_scolaire."
[ "$from_exists" = 1 ] || refuse "la base $FROM_DB n'existe pas."
# The rows are copied whole into a year of today's shape: a year of another
# shape is brought to it first, or its accounts would come over as an earlier
# version left them (its first administrator holding eight rights).
VERSION=$(year_sql_version)
if [ "$from_version" != "$VERSION" ]; then
  if ! [[ $from_version =~ ^[0-9]+$ ]] || (( from_version < VERSION )); then
    refuse "la base $FROM_DB (année $FROM_CODE) a été créée par une version antérieure du programme (version du\
 schéma trouvée : $from_version, attendue : $VERSION) : mettez-la d'abord à jour, tous les postes fermés, avec\
 ORVANE_DB_HOST=$HOST ORVANE_DB_PORT=$PORT ORVANE_DB_ADMIN_USER=$ADMIN_USER tools/upgrade-year.sh $FROM_CODE\
 puis relancez la création de l'année."
  fi
  refuse "la base $FROM_DB (année $FROM_CODE) a été mise à jour par une version plus récente du programme\
 (version du schéma trouvée : $from_version, attendue : $VERSION) : créez la nouvelle année avec les outils de\
 cette version."
fi

echo "Serveur $HOST:$PORT : création de la base $NEW_DB (année $NEW_CODE), copie depuis la base $FROM_DB" \
     "(lue seulement), puis dans orvane.annee_scolaire l'année $NEW_CODE devient l'année active" \
     "(année active actuelle : $active_year)."

created=0
failed() {
  echo "Echec : $1 (voir ci-dessus)." >&2
  if [ "$created" = 1 ]; then
    echo "La base $NEW_DB, créée par ce script et incomplète, n'est listée nulle part :" \
         "supprimez-la (DROP DATABASE \`$NEW_DB\`) avant de recommencer. Aucune autre base n'a été changée." >&2
  else
    echo "Aucune base n'a été créée ni changée." >&2
  fi
  exit 1
}

client -e "CREATE DATABASE \`$NEW_DB\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci" \
  || failed "la base $NEW_DB n'a pas pu être créée"
created=1
{
  cat "$ROOT/db/year.sql"
  echo "DELIMITER ;"
  cat "$ROOT/db/year-data.sql"
} | client --batch "$NEW_DB" || failed "le schéma de la base $NEW_DB n'a pas pu être chargé"

{
  # A statement that fails ends the client, and the server rolls the whole
  # transaction back: the new year listed meanwhile by another session fails
  # its insert (the code is the key), and nothing is copied or changed.
  echo "START TRANSACTION;"
  for table in "${COPIED[@]}"; do
    echo "INSERT INTO \`$NEW_DB\`.\`$table\` SELECT * FROM \`$FROM_DB\`.\`$table\`;"
  done
  # The starting parameters of db/year-data.sql give way to the school's own values.
  echo "REPLACE INTO \`$NEW_DB\`.parametres SELECT * FROM \`$FROM_DB\`.parametres;"
  echo "INSERT INTO \`$NEW_DB\`.classe SELECT * FROM \`$FROM_DB\`.classe;"
  echo "UPDATE \`$NEW_DB\`.classe SET effectif = 0;"
  cat <<SQL
UPDATE orvane.annee_scolaire SET active = '0', date_fin = CURDATE() WHERE active = '1';
INSERT INTO orvane.annee_scolaire (code, active, date_debut, nom_etablissement)
  SELECT '$NEW_CODE', '1', CURDATE(), nom_etablissement FROM orvane.annee_scolaire WHERE code = '$FROM_CODE';
COMMIT;
SQL
} | client --batch || failed "la copie depuis $FROM_DB a été annulée entière"

echo "Année $NEW_CODE créée ($NEW_DB) et active ; année $FROM_CODE copiée."
# What the copy leaves to the program: without it the new year collects nothing.
echo "Reste à faire dans le programme, sur l'année $NEW_CODE, avant le premier versement :" \
     "créer les frais et leurs tranches (Scolarité > Gestion des Frais), les attacher aux niveaux" \
     "(Paramètres > Paramétrer les frais par niveau), puis autoriser de nouveau chaque caissier" \
     "à percevoir ses frais (Administration > Utilisateur > Autorisations Versement) : ni les frais" \
     "ni ces autorisations ne sont copiés. Les élèves viennent par la réinscription ou l'importation."
