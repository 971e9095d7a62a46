/*
 * Keeps the table of reduction reasons. Liste searches it, Verifier checks a typed reason before
 * the form saves it, and Ajouter, Modifier and Supprimer write it once SetupRights::RequireChange
 * has passed. Each write runs through a SaveCall whose GuardedWrite is entered before the SQL
 * runs, then adds a journal row in the payments domain. Modifier and Supprimer act on a
 * RecordAsRead taken earlier, by Lire for the editor or by CommeListe from a Liste row, and hand
 * that record to the guard. Values are stored rounded to four decimals.
 */
#include "fees/setup/GestionMotifReduction.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/RecordReferences.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/SetupRights.h"
#include "data/text/NameRules.h"
#include "data/SchoolRecord.h"
#include "platform/sql/SqlRunner.h"

namespace {

// Journal domain under which every write of this file is recorded.
const QString domaineVersements = QStringLiteral("Gestion des versements");

// valeurReduction keeps four decimals.
qint64 tenThousandths(double valeur)
{
    // Rounds to the nearest ten-thousandth, kept as an integer so comparisons are exact: 0.123456
    // gives 1234.56, which rounds to 1235.
    return qRound64(valeur * 10000.0);
}

double storedValue(double valeur)
{
    // The value as it will be stored: 0.123456 becomes 1235 / 10000 = 0.1235.
    return double(tenThousandths(valeur)) / 10000.0;
}

using YearStatements::run;

} // namespace

SqlResult GestionMotifReduction::Liste(const QString& recherche)
{
    QString sql = QStringLiteral("SELECT M.id AS id_motifReduction, M.motif, M.typeReduction, M.valeurReduction\n"
                                 "FROM  motif_reduction M\n");
    QVariantList values;
    // A blank search adds no WHERE clause. Otherwise the trimmed text is escaped and wrapped in %
    // on each side, so it matches anywhere in the name, and it is bound as a parameter rather than
    // spliced into the SQL.
    if (!recherche.trimmed().isEmpty()) {
        sql += QStringLiteral("WHERE  M.motif LIKE ?\n");
        values.append(QStringLiteral("%") + EscapeLikePattern(recherche.trimmed()) + QStringLiteral("%"));
    }
    return run(sql + QStringLiteral("ORDER BY M.typeReduction ASC, M.motif ASC"), values);
}

QString GestionMotifReduction::Verifier(const QString& motif, const QString& typeReduction, double valeur,
                                        int idExclu)
{
    if (NameMissing(motif))
        return QStringLiteral("Veuillez saisir un motif pour la réduction");
    if (typeReduction.trimmed().isEmpty())
        return QStringLiteral("Le typde de motif sélectionné n'est pas correct");
    // A reduction that adds to the fee is no reduction: a negative value is refused like 0.
    if (tenThousandths(valeur) <= 0)
        return QStringLiteral("La valeur de la réduction n'est pas correcte.");
    // Checked on the rounded value, as it would be stored: 1.00004 gives 10000 and passes as 1,
    // while 1.0001 gives 10001 and is refused. Likewise, 0.00004 rounds to 0 and is refused by the
    // test above.
    if (typeReduction.trimmed() == Pourcentage && tenThousandths(valeur) > 10000)
        return QStringLiteral("Réduction de type Pourcentage.\r\nLa valeur de la réduction doit être > 0 et <= 1");
    // The name test reads every reason and lets TakenByAnother decide, with the row whose id is
    // idExclu not counting. An empty string means the reason may be saved.
    const SqlResult reasons = run(QStringLiteral("SELECT id, motif FROM MOTIF_REDUCTION"));
    return TakenByAnother(reasons, QStringLiteral("id"), idExclu, QStringLiteral("motif"), motif) ? QStringLiteral("Il existe un motif portant ce Nom.") : QString();
}

void GestionMotifReduction::Ajouter(const QString& motif, const QString& typeReduction, double valeur,
                                    const UserSession& session)
{
    // The right is checked before the write starts, so a refused user opens nothing.
    SetupRights::RequireChange(session, SetupRights::Reductions);
    SaveCall(Write::ReductionReasonCreation, session.Login).Run([&](GuardedWrite& door) {
        // Uniqueness is asked again inside the guarded write, since Verifier's read happened
        // earlier and outside it.
        door.Named({motif})
            .Unique(QStringLiteral("motif"), motif)
            .Enter();
        // Name and type are stored trimmed and the value rounded, so what is saved matches what
        // Verifier judged.
        run(QStringLiteral("INSERT INTO MOTIF_REDUCTION (motif, typeReduction, valeurReduction)\n"
                           "VALUES(?, ?, ?)"),
            {motif.trimmed(), typeReduction.trimmed(), storedValue(valeur)});
        JournalWriter::UpdateJournal(session.Login, QStringLiteral("Ajout du Motif de réduction : ") + motif.trimmed(),
                                     QStringLiteral("Ajout"), domaineVersements);
    });
}

RecordAsRead GestionMotifReduction::Lire(int id)
{
    return RecordAsRead::Read(SchoolRecord::ReductionReason(id),
                              {QStringLiteral("motif"), QStringLiteral("typeReduction"),
                               QStringLiteral("valeurReduction")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("ce motif de réduction")));
}

void GestionMotifReduction::Modifier(const RecordAsRead& lu, const QString& motif, const QString& typeReduction,
                                     double valeur, const UserSession& session)
{
    SetupRights::RequireChange(session, SetupRights::Reductions);
    const QVariant id = lu.key();
    // Taken from the record as read before the write, so the journal names the name the user saw.
    const QString ancienMotif = lu.text(QStringLiteral("motif"));
    SaveCall(Write::ReductionReasonEdit, session.Login).Run([&](GuardedWrite& door) {
        // Replacing(lu) hands the record as read to the guard. Unique is given the id so the
        // reason may keep its own name.
        door.Named({motif})
            .Replacing(lu)
            .Unique(QStringLiteral("motif"), motif, id)
            .Enter();
        run(QStringLiteral("UPDATE MOTIF_REDUCTION SET motif = ?, \ntypeReduction = ?, \n"
                           "valeurReduction = ?\nWHERE id = ?"),
            {motif.trimmed(), typeReduction.trimmed(), storedValue(valeur), id});
        JournalWriter::UpdateJournal(session.Login,
                                     QStringLiteral("Modification du Motif de réduction. Ancien Motif : ")
                                         + ancienMotif + QStringLiteral("-- Nouveau motif :") + motif.trimmed(),
                                     QStringLiteral("Modification"), domaineVersements);
    });
}

bool GestionMotifReduction::EstUtilise(int id)
{
    // A non-empty answer from StillNamed means some row still names this reason.
    return !RecordReferences::StillNamed(QStringLiteral("motif_reduction"), id, QStringLiteral("ce motif")).isEmpty();
}

RecordAsRead GestionMotifReduction::CommeListe(const SqlRow& ligne)
{
    // The key comes from the id_motifReduction alias that Liste selects, so the two must stay in
    // step.
    return RecordAsRead::Listed(SchoolRecord::ReductionReason(ligne.value(QStringLiteral("id_motifReduction"))),
                                {QStringLiteral("motif"), QStringLiteral("typeReduction"),
                                 QStringLiteral("valeurReduction")},
                                QStringLiteral("ce motif de réduction"), ligne);
}

bool GestionMotifReduction::Supprimer(const RecordAsRead& liste, const UserSession& session)
{
    SetupRights::RequireChange(session, SetupRights::Reductions);
    // Key and name are taken from the listed record before the write, so the DELETE and the
    // journal row use what the list showed.
    const int id = liste.key().toInt();
    const QString motif = liste.text(QStringLiteral("motif"));
    // The call's result is negated before it is returned. EstUtilise is passed as the test that
    // may refuse, and the last lambda does the delete with its journal row.
    return !SaveCall(Write::ReductionReasonDeletion, session.Login)
                .DeleteUnlessRefused<bool>(liste, [&] { return EstUtilise(id); }, [&] {
        run(QStringLiteral("DELETE FROM MOTIF_REDUCTION WHERE ID = ?"), {id});
        JournalWriter::UpdateJournal(session.Login, QStringLiteral("Suppression du motif de réduction : ") + motif,
                                     QStringLiteral("Suppression"), domaineVersements);
    });
}
