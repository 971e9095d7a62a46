/*
 * Reads the schema version a year database records, and turns a mismatch with Required into the
 * message the user is shown. Of is the only step that queries the server: Refusal compares its
 * number with Required.
 */
#include "data/YearSchemaVersion.h"

#include "platform/sql/SqlRunner.h"

namespace YearSchemaVersion {

int Of(const SqlRunner& year)
{
    // Looked up first: calling a function the year lacks is an error.
    const bool recorded = year.run(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.ROUTINES "
                                                  "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_TYPE = 'FUNCTION' "
                                                  "AND ROUTINE_NAME = 'version_schema'"))
                              .value(QStringLiteral("n"))
                              .toInt()
                          > 0;
    // A year without the version_schema function counts as version 0, so it falls into the
    // older-year refusal below.
    return recorded ? year.run(QStringLiteral("SELECT version_schema() AS v")).value(QStringLiteral("v")).toInt() : 0;
}

QString Refusal(const SqlRunner& year, const QString& yearCode)
{
    const int version = Of(year);
    // With Required at 6, a year reporting 7 lands here, and the message names both numbers and
    // the year code.
    if (version > Required) {
        // Its routines take what a newer program sends: this one's saves
        // would fail on them, or write what the newer one no longer reads.
        return QStringLiteral("La base de l'année scolaire %1 a été mise à jour pour une version plus récente du "
                              "programme (version %2 de son schéma ; ce programme lit la version %3) : le programme "
                              "de ce poste doit être mis à jour avant de l'ouvrir.\r\n"
                              "Installez sur ce poste la version du programme livrée avec cette mise à jour, "
                              "puis reconnectez-vous.")
            .arg(yearCode)
            .arg(version)
            .arg(Required);
    }
    if (version == Required)
        return {};
    // Reached for every version below Required, 0 included, so a year that records no version gets
    // the upgrade command with its year code.
    return QStringLiteral("La base de l'année scolaire %1 a été créée par une version antérieure du programme : "
                          "elle doit être mise à jour avant d'être ouverte.\r\n"
                          "Sur le serveur, tous les postes fermés, lancez l'outil de mise à jour des années "
                          "fourni avec le programme (upgrade-year.sh, dans son dossier tools) :\r\n"
                          "upgrade-year.sh %1\r\npuis reconnectez-vous.")
        .arg(yearCode);
}

} // namespace YearSchemaVersion
