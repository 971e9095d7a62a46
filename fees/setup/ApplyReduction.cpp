/*
 * Grants a reduction on a fee to one student, inside the caller's transaction. applyReduction
 * converts the amount to cents and refuses a negative one, locks the fee, the student's row and
 * any chosen reason, then runs three steps in a fixed order. spreadReduction rewrites the
 * student's instalment rows, recordReduction keeps the single reduction_frais row and journals it,
 * and updateStanding recomputes en_regle from the rows the first two steps wrote. All of them
 * share only the database state of that transaction.
 */
#include "fees/setup/ApplyReduction.h"
#include "data/SchoolRecord.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/FeeJournalText.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/accounts/StudentRowLock.h"
#include "platform/sql/AppError.h"
#include "fees/accounts/UnitFraisEleve.h"

#include <QList>

#include <algorithm>

namespace {

// Operation and domain written on every journal row of this file, except the status row of
// updateStanding, which goes to the students' domain.
const QString reductionOperation = QStringLiteral("Modification");
const QString reductionDomain = QStringLiteral("Gestion des versements");

// A fee's instalment as defined in tranche: its id and its standard amount in cents, independent
// of any student.
struct StandardInstalment {
    int id = 0;
    Cents montant = 0;
};

using YearStatements::run;

// The fee's instalments, last one first.
QList<StandardInstalment> instalmentsLastFirst(int idFrais)
{
    // Sorted by ordre descending, so the first element is the last instalment. Of the selected
    // columns only id and montant are kept.
    const SqlResult rows = run(QStringLiteral("SELECT T.id, T.ordre, T.montant, T.date_limite_payement\n"
                                              "FROM tranche T INNER JOIN frais F ON F.id = T.id_frais AND F.id = ?\n"
                                              "ORDER BY T.ordre DESC"),
                               {idFrais});
    QList<StandardInstalment> instalments;
    // A fee with no instalments gives an empty list, so spreadReduction then writes no rows and
    // returns no notes.
    for (int row = 0; row < rows.size(); ++row)
        instalments.append({rows.value(row, QStringLiteral("id")).toInt(),
                            CentsOf(rows.value(row, QStringLiteral("montant")))});
    return instalments;
}

// Each of the student's rows starts again from the standard amount, and the
// reduction is taken off from the last instalment backwards.
QStringList spreadReduction(const TCFrais& frais, const QString& matricule, Cents reduction)
{
    QStringList notes;
    Cents remaining = reduction;
    for (const StandardInstalment& instalment : instalmentsLastFirst(frais.GetId())) {
        // Starts from the standard amount, not the student's stored row, so an earlier reduction
        // is undone before the new one applies.
        Cents montant = instalment.montant;
        // Once nothing remains, the earlier instalments are still written back at their standard
        // amounts, without a note.
        if (remaining > 0) {
            notes.append(QStringLiteral("FRAIS : ") + frais.GetLibelle() + QStringLiteral("\r\n")
                         + QStringLiteral("MONTANT : ") + GeneralNumberText(FromCents(montant)) + QStringLiteral("\r\n")
                         + QStringLiteral("Reduction : ") + GeneralNumberText(FromCents(remaining)));
            // Example: instalments of 300.00 and 200.00 with a reduction of 250.00. The last,
            // 20000 cents, takes 20000 and drops to 0, leaving 5000; the first takes 5000 and
            // becomes 25000. The notes show 250.00, then 50.00. Any reduction above the total is
            // left in remaining and dropped.
            const Cents taken = std::min(montant, remaining);
            montant -= taken;
            remaining -= taken;
        }
        // Only rows in state 'V' are rewritten. A student without such a row for an instalment is
        // left unchanged there.
        run(QStringLiteral("UPDATE tranche_eleve SET montant = ? WHERE etat = 'V' AND mat_eleve = ? "
                           "AND id_tranche = ?"),
            {FromCents(montant), matricule, instalment.id});
    }
    return notes;
}

// A reason id above 0 is bound as is; otherwise a null int is bound, so id_motif is stored as
// NULL.
QVariant reasonId(const TCMotifReduction& motif)
{
    return motif.GetId() > 0 ? QVariant(motif.GetId()) : QVariant(QMetaType(QMetaType::Int));
}

// The one reduction row of the student and fee, with its journal row.
void recordReduction(const TCFrais& frais, const QString& matricule, const TCMotifReduction& motif,
                     Cents reduction, const QString& login)
{
    // If several rows exist for the fee and student, only the one with the lowest id is updated or
    // deleted.
    const SqlResult existing = run(QStringLiteral("SELECT R.id as id_reduction, R.montant as montant_reduction, R.motif\n"
                                                  "FROM REDUCTION_FRAIS R WHERE R.ID_FRAIS = ? AND R.MAT_ELEVE = ? "
                                                  "ORDER BY R.id LIMIT 1"),
                                   {frais.GetId(), matricule});
    const QString montant = GeneralNumberText(FromCents(reduction));
    // With no row yet, the row is inserted even when the reduction is 0.
    if (existing.isEmpty()) {
        run(QStringLiteral("INSERT INTO Reduction_Frais (id_frais, mat_eleve, montant, motif, id_motif)\n"
                           "VALUES (?, ?, ?, ?, ?)"),
            {frais.GetId(), matricule, FromCents(reduction), motif.GetMotif(), reasonId(motif)});
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Réduction des frais ") + FeeJournalText(frais)
                                         + QStringLiteral(" pour l'élève de matricule ") + matricule
                                         + QStringLiteral("\r\n Montant de la réduction = ") + montant,
                                     reductionOperation, reductionDomain);
        return;
    }
    const int idReduction = existing.value(QStringLiteral("id_reduction")).toInt();
    // A zero amount on an existing row deletes it. The cancellation is journaled first, without an
    // amount.
    if (reduction == 0) {
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Annulation de la réduction sur le frais ") + FeeJournalText(frais)
                                         + QStringLiteral(" pour l'élève de matricule ") + matricule,
                                     reductionOperation, reductionDomain);
        run(QStringLiteral("DELETE FROM Reduction_Frais\nWHERE id = ?"), {idReduction});
        return;
    }
    JournalWriter::UpdateJournal(login,
                                 QStringLiteral("Modification de la réduction sur le frais ") + FeeJournalText(frais)
                                     + QStringLiteral(", pour l'élève de matricule ") + matricule
                                     + QStringLiteral("\r\nNouvelle réduction : ") + montant,
                                 reductionOperation, reductionDomain);
    // Amount and reason are replaced together, so the row always carries the reason of the latest
    // grant.
    run(QStringLiteral("UPDATE Reduction_Frais SET montant = ?, motif = ?, id_motif = ?\nWHERE id = ?"),
        {FromCents(reduction), motif.GetMotif(), reasonId(motif), idReduction});
}

// What he owes has changed either way: a larger reduction may clear him, a
// smaller one makes him owe again.
void updateStanding(const QString& matricule, const QString& login)
{
    // Failing the test sets '0' and writes no journal row, whatever the previous value was.
    if (!TCEleve::IsEnRegle(matricule, QString())) {
        run(QStringLiteral("UPDATE Eleve set en_regle = '0'  WHERE mat = ?"), {matricule});
        return;
    }
    // Each time the test passes, the mark rows are initialised and a status journal row is
    // written, even for a student already at '1'.
    InitialiserNotesEleve(matricule);
    run(QStringLiteral("UPDATE Eleve set en_regle = '1'  WHERE mat = ?"), {matricule});
    JournalWriter::UpdateJournal(login,
                                 QStringLiteral("Changement de statut de l'élève ayant pour matricule ") + matricule
                                     + QStringLiteral("\r\n Nouveau Statut : En Règle"),
                                 reductionOperation, QStringLiteral("Gestion des eleves"));
}

} // namespace

// The fee gets the shared lock and the student's row gets LockStudentRow, always in that order.
void lockForReduction(const TCFrais& Frais, const QString& Matricule)
{
    SchoolRecord::Fee(Frais.GetId()).LockShared();
    LockStudentRow(Matricule);
}

QStringList applyReduction(const TCFrais& Frais, const QString& Matricule, const TCMotifReduction& Motif,
                           double Montant, const QString& Login)
{
    QStringList notes;
    // notes is assigned only once all three steps have run. If any of them throws, the error
    // propagates and the caller gets no notes.
    PaymentErrors::Prefixed(PaymentErrors::Failed, [&] {
        // The column keeps cents: the reduction is the amount it will hold.
        const Cents reduction = ToCents(Montant);
        if (reduction < 0)
            throw AppError(QStringLiteral("Le montant de la réduction ne peut pas être négatif."));
        // A payment for him waits until the reduction is committed, and reads it.
        lockForReduction(Frais, Matricule);
        // The reason chosen when the form opened may have been deleted since.
        if (Motif.GetId() > 0)
            SchoolRecord::ReductionReason(Motif.GetId()).LockShared();
        // The order matters: recordReduction and updateStanding follow the rewritten instalment
        // rows, and the standing test reads both.
        notes = spreadReduction(Frais, Matricule, reduction);
        recordReduction(Frais, Matricule, Motif, reduction, Login);
        updateStanding(Matricule, Login);
    });
    return notes;
}
