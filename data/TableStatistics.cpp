/*
 * Refreshes the server's statistics of named year tables with a single ANALYZE TABLE, after
 * checking each name against a fixed list and refusing inside a transaction.
 */
#include "data/TableStatistics.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/sql/WriteWall.h"

namespace {

// The tables of a year database, as the schema spells them.
const QStringList& yearTables()
{
    static const QStringList tables = {
        "configuration", "parametres", "parametres_values", "parametre_etat", "utilisateur", "droits", "journal",
        "langue", "section", "niveau", "classe", "salle", "examens", "series", "examens_series", "banque",
        "personnel", "departement", "fonction", "grade", "personne", "eleve", "photos", "tranche_eleve",
        "generation_matricule", "eleve_examen", "groupeeleve", "frais", "tranche", "frais_niveau", "auth_frais",
        "recu", "recu_frais", "versement", "compteur_recu", "reduction_frais", "motif_reduction", "catcharge",
        "charge", "depense", "lignedepense", "classe_matiere", "config_nb_devoir_seq", "proportion_devoirs", "note",
        "notes_sequentielles", "moyenne_seq", "moyenne_trim", "moyenne_an", "moyenne_evaluation",
        "modifications_notes", "decision", "classe_lecon", "sanction", "absenceelv", "derogation", "sms",
        "solde_eleve_frais", "verse_tranche_eleve"};
    return tables;
}

} // namespace

void AnalyzeYearTables(const QStringList& tables)
{
    QStringList known;
    for (const QString& table : tables) {
        // Names are matched trimmed and lower-cased, and the list's own spelling goes into the
        // statement: " Eleve " becomes eleve.
        const qsizetype index = yearTables().indexOf(table.trimmed().toLower());
        if (index < 0)
            throw AppError(QStringLiteral("Table inconnue : %1").arg(table));
        // A name given twice is analysed once.
        if (!known.contains(yearTables().at(index)))
            known.append(yearTables().at(index));
    }
    // An empty list does nothing, not even the transaction check.
    if (known.isEmpty())
        return;
    // This check follows the name checks, so an unknown name is reported first even inside a
    // transaction.
    if (KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Les statistiques des tables ne peuvent être mises à jour pendant une "
                                      "transaction."));
    const SqlRunner year = KVDataModule->Year();
    // WriteOutsideSave is held on the year connection's name, under the TableStatistics reason,
    // for the rest of the function.
    const WriteOutsideSave statistics(year.connectionName(), OutsideSave::TableStatistics);
    try {
        // All tables go in one statement: "eleve" and "tranche_eleve" give ANALYZE TABLE eleve,
        // tranche_eleve.
        year.run(QStringLiteral("ANALYZE TABLE ") + known.join(QStringLiteral(", ")));
    } catch (const AppError&) {
        // Nothing written depends on it: the next plans are merely not refreshed.
    }
}
