#!/usr/bin/env bash
# Opens a new school year on a school's server: the program registers a year
# only in its first-run wizard, on an empty central database, and has no
# screen that opens or activates one. See db/README.md, "A new school year".
#
#   tools/new-year.sh NEW_CODE FROM_CODE [mariadb client options...]
#   tools/new-year.sh 2012/2013 2011/2012 -u root -p
#
# In one client session it creates the year database bd_<NEW_CODE> from db/,
# copies from the FROM_CODE year the establishment, its parameters and
# matricule formats, the user accounts and their rights, and the school's
# structure (languages, sections, levels, classes with no student, rooms,
# exams, series, banks), then lists the new year in the central database
# orvane as the active one. Fees, students, payments, expenses and the
# journal are not copied. Nothing is done when the new year's database or
# central row already exists.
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
# The codes become database names and SQL literals: only this shape is taken.
for code in "$NEW_CODE" "$FROM_CODE"; do
  if ! [[ $code =~ $CODE_SHAPE ]]; then
    echo "Code d'année scolaire incorrect : '$code' (attendu : 2012/2013)." >&2
    exit 2
  fi
done
if [ "$NEW_CODE" = "$FROM_CODE" ]; then
  echo "La nouvelle année doit être différente de l'année copiée." >&2
  exit 2
fi
NEW_DB=bd_${NEW_CODE//\//_}
FROM_DB=bd_${FROM_CODE//\//_}

# Tables copied whole, in this order; classe is copied apart (no student yet).
COPIED=(configuration parametres_values parametre_etat generation_matricule
        utilisateur droits langue section niveau salle examens series examens_series banque)

copy_statements() {
  for table in "${COPIED[@]}"; do
    echo "INSERT INTO \`$NEW_DB\`.\`$table\` SELECT * FROM \`$FROM_DB\`.\`$table\`;"
  done
  # The starting parameters of db/year-data.sql give way to the school's own values.
  echo "REPLACE INTO \`$NEW_DB\`.parametres SELECT * FROM \`$FROM_DB\`.parametres;"
  echo "INSERT INTO \`$NEW_DB\`.classe SELECT * FROM \`$FROM_DB\`.classe;"
  echo "UPDATE \`$NEW_DB\`.classe SET effectif = 0;"
}

{
  cat <<SQL
-- Stops here, before anything is created, unless the new year is not listed
-- and the copied one is: a subquery of more than one row is an error.
SELECT (SELECT 1 FROM orvane.annee_scolaire WHERE code = '$NEW_CODE' UNION ALL SELECT 2) INTO @listed;
SELECT (SELECT 1 FROM orvane.annee_scolaire WHERE code = '$FROM_CODE' HAVING COUNT(*) = 0 UNION ALL SELECT 2) INTO @copied;
CREATE DATABASE \`$NEW_DB\` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE \`$NEW_DB\`;
SQL
  cat "$ROOT/db/year.sql"
  echo "DELIMITER ;"
  cat "$ROOT/db/year-data.sql"
  echo "START TRANSACTION;"
  copy_statements
  cat <<SQL
UPDATE orvane.annee_scolaire SET active = '0', date_fin = CURDATE() WHERE active = '1';
INSERT INTO orvane.annee_scolaire (code, active, date_debut, nom_etablissement)
  SELECT '$NEW_CODE', '1', CURDATE(), nom_etablissement FROM orvane.annee_scolaire WHERE code = '$FROM_CODE';
COMMIT;
SQL
} | mariadb "$@" --batch || {
  echo "Echec : l'année $NEW_CODE est déjà listée, l'année $FROM_CODE ne l'est pas, ou le serveur a refusé" \
       "une instruction (voir ci-dessus). Si la base $NEW_DB a été créée, supprimez-la avant de recommencer." >&2
  exit 1
}
echo "Année $NEW_CODE créée ($NEW_DB) et active ; année $FROM_CODE copiée."
