/*
 * Lists and changes the fees one student holds as instalment rows. FraisAvecAucunVersement gives,
 * as a bracketed id text, the level's fees he has not paid on. IdsFromListe turns that text back
 * into ids, which FraisEleve and FraisNiveau split into the fees he holds and the ones he could
 * still be given. FraisLus reads his held fees along with the list. AjouterFrais and RetirerFrais
 * pass it to the guarded write, then lock his row, read his former en_regle, change his rows,
 * journal the change and end with updateStanding so his status follows.
 */
#include "fees/setup/ParametrageFraisParEleve.h"
#include "data/entities/FeeLinkedToLevel.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/SchoolLink.h"
#include "data/SchoolRecord.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/entities/UniteCEleve.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/FeeJournalText.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/StudentRowLock.h"
#include "fees/setup/CatalogueFrais.h"
#include "platform/sql/AppError.h"

#include <QStringList>

namespace {

// Operation and domain written on every journal row of this file.
const QString operationModification = QStringLiteral("Modification");
const QString domaineEleves = QStringLiteral("Gestion des eleves");

using YearStatements::run;

// One TCFrais per row, in the query's order; the amount goes through CentsOf and FromCents before
// it is kept.
QList<TCFrais> fraisOf(const SqlResult& rows)
{
    QList<TCFrais> list;
    for (int row = 0; row < rows.size(); ++row)
        list.append(TCFrais(rows.value(row, QStringLiteral("ID")).toInt(), rows.text(row, QStringLiteral("Libelle")),
                            FromCents(CentsOf(rows.value(row, QStringLiteral("Montant")))),
                            rows.value(row, QStringLiteral("Priorite")).toInt()));
    return list;
}

// Matricule, name and first name joined by " -- ", as journal rows show the student.
QString studentText(const ParametrageFraisParEleve::Eleve& eleve)
{
    return eleve.Matricule + QStringLiteral(" -- ") + eleve.Nom + QStringLiteral(" -- ") + eleve.Prenom;
}

// The student's receipts with a line on the fee; only the valid ones when asked.
bool hasReceipts(int idFrais, const QString& matricule, bool validOnly)
{
    // %1 is either the valid-state filter or nothing, so validOnly gives "WHERE R.etat = 'V' AND
    // FN.id_frais = ?". LIMIT 1 is enough because only whether a row exists matters. The join on
    // eleve keeps only receipts of an existing student.
    return !run(QStringLiteral("SELECT R.numero FROM recu R INNER JOIN recu_frais RF ON R.numero = RF.numero_recu\n"
                               "INNER JOIN frais_niveau FN ON FN.id = RF.id_frais_niveau\n"
                               "INNER JOIN eleve E ON E.mat = R.mat_eleve\n"
                               "WHERE %1FN.id_frais = ? and R.mat_eleve = ? LIMIT 1")
                    .arg(validOnly ? QStringLiteral("R.etat = 'V' AND ") : QString()),
                {idFrais, matricule})
                .isEmpty();
}

// His standing follows the good-standing test both ways, read inside the
// transaction so that it sees the rows just written; the change of status is
// journalled only when there is one.
void updateStanding(const ParametrageFraisParEleve::Eleve& eleve, const QString& annee, const QString& login,
                    const QString& before)
{
    // Standing is stored as the text "1" or "0", the same form lockStudent reads, so it can be
    // compared with before.
    const bool enRegle = TCEleve::IsEnRegle(eleve.Matricule, annee);
    const QString now = enRegle ? QStringLiteral("1") : QStringLiteral("0");
    run(QStringLiteral("UPDATE eleve SET en_regle = ? WHERE mat = ?"), {now, eleve.Matricule});
    // The UPDATE above runs in every case; only the journal row is skipped. Before "0" and now "0"
    // writes no row, while before "0" and now "1" journals En Règle.
    if (now == before)
        return;
    // The matricule follows the first name in this label, as the journal has always read.
    JournalWriter::UpdateJournal(login,
                                 QStringLiteral("Changement de statut de l'élève ") + studentText(eleve)
                                     + eleve.Matricule + QStringLiteral("\r\n")
                                     + (enRegle ? QStringLiteral(" Nouveau Statut : En Règle")
                                                : QStringLiteral(" Nouveau Statut : Non En Règle")),
                                 operationModification, domaineEleves);
}

// Locks his row and returns his standing as it stands before the change.
QString lockStudent(const QString& matricule)
{
    // The standing is read after the lock call, so the value kept as before belongs to this
    // transaction's view of him.
    LockStudentRow(matricule);
    return run(QStringLiteral("SELECT en_regle FROM eleve WHERE mat = ?"), {matricule}).text(QStringLiteral("en_regle"));
}

// Shared by both ways a withdrawal writes: rows deleted and rows cancelled.
void journalWithdrawal(const TCFrais& frais, const ParametrageFraisParEleve::Eleve& eleve, const QString& login)
{
    JournalWriter::UpdateJournal(login,
                                 QStringLiteral("Annulation du Frais ") + FeeJournalText(frais) + QStringLiteral(" pour l'élève ")
                                     + studentText(eleve),
                                 operationModification, domaineEleves);
}

} // namespace

QString ParametrageFraisParEleve::FraisAvecAucunVersement(const QString& matricule, const QString& codeNiveau)
{
    // The join on TRANCHE keeps only fees with instalments, and DISTINCT folds the extra row each
    // further instalment adds. The subquery drops a fee once he has a line of a valid receipt on
    // any valid link of it, since the link's level is not checked there.
    const SqlResult rows = run(
        QStringLiteral("SELECT DISTINCT F.ID\n"
                       "FROM FRAIS F INNER JOIN TRANCHE T ON T.ID_FRAIS = F.ID INNER JOIN FRAIS_NIVEAU FN "
                       "ON FN.ID_FRAIS = F.ID AND FN.CODE_NIVEAU = ?\n"
                       "WHERE F.ID NOT IN (SELECT DISTINCT FN.ID_FRAIS\n"
                       "FROM FRAIS_NIVEAU FN INNER JOIN RECU_FRAIS RF ON RF.ID_FRAIS_NIVEAU = FN.ID "
                       "INNER JOIN RECU R ON R.NUMERO = RF.NUMERO_RECU AND MAT_ELEVE = ?\n"
                       "WHERE R.ETAT = 'V' AND FN.ETAT = 'V')"),
        {codeNiveau, matricule});
    // No such fee gives an empty text, which IdsFromListe reads back as no ids.
    if (rows.isEmpty())
        return {};
    QStringList ids;
    for (int row = 0; row < rows.size(); ++row)
        ids.append(rows.text(row, QStringLiteral("ID")));
    // Ids 4 and 7 give "(4,7)".
    return QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

QList<int> ParametrageFraisParEleve::IdsFromListe(const QString& listeIdFrais)
{
    // Blanks around the text are allowed, so " (4,7) " is read like "(4,7)".
    const QString text = listeIdFrais.trimmed();
    if (text.isEmpty())
        return {};
    // At least one character must sit between the brackets: "()" has size 2 and is refused.
    if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')) || text.size() < 3)
        throw AppError(QStringLiteral("Liste de frais incorrecte : ") + listeIdFrais);
    // The brackets are cut off, so "(4,7)" passes "4,7" to ParseFeeIdList.
    return ParseFeeIdList(text.mid(1, text.size() - 2));
}

QList<TCFrais> ParametrageFraisParEleve::FraisEleve(const QString& matricule, const QList<int>& ids)
{
    // The matricule goes first because its placeholder comes before those of the id condition,
    // whose values FeeIdCondition appends to the same list.
    QVariantList values{matricule};
    const QString condition = FeeIdCondition(QStringLiteral("F.ID"), ids, values);
    // DISTINCT because each valid instalment row of the same fee would otherwise repeat it.
    return fraisOf(run(QStringLiteral("SELECT DISTINCT F.ID, F.Libelle, F.Montant, F.Priorite\n"
                                      "FROM Frais F INNER JOIN Tranche T ON T.id_frais = F.id \n"
                                      "INNER JOIN Tranche_Eleve TE ON TE.id_tranche = T.ID and TE.mat_eleve = ? "
                                      "AND TE.etat = 'V' \n"
                                      "WHERE ")
                           + condition,
                       values));
}

QList<TCFrais> ParametrageFraisParEleve::FraisNiveau(const QString& matricule, const QString& codeNiveau,
                                                     const QList<int>& ids)
{
    QVariantList values{codeNiveau};
    const QString condition = FeeIdCondition(QStringLiteral("F.ID"), ids, values);
    // Placeholders bind in text order: the level for FeeLinkedToLevel, then the condition's ids,
    // then the matricule of the NOT IN subquery.
    values.append(matricule);
    return fraisOf(run(QStringLiteral("SELECT F.ID, F.Libelle, F.Montant, F.Priorite\nFROM Frais F\nWHERE ")
                           + FeeLinkedToLevel(QStringLiteral("F.ID"), QStringLiteral("?")) + QStringLiteral(" AND ")
                           + condition
                           + QStringLiteral("\nAND F.ID NOT IN (SELECT FF.ID FROM Frais FF INNER JOIN Tranche T "
                                            "ON T.id_frais = FF.id\n"
                                            "INNER JOIN Tranche_Eleve TE ON TE.id_tranche = T.ID and "
                                            "TE.mat_eleve = ? AND TE.etat = 'V')"),
                       values));
}

std::optional<RecordAsRead> ParametrageFraisParEleve::FraisLus(const QString& matricule)
{
    // One computed column holds the distinct fee ids of his valid rows in order, e.g. "4,7". The
    // same set of fees therefore always reads the same, and any fee given or withdrawn elsewhere
    // changes the text.
    return RecordAsRead::Find(SchoolRecord::Student(matricule),
                              {QStringLiteral("(SELECT GROUP_CONCAT(DISTINCT T.id_frais ORDER BY T.id_frais) "
                                              "FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
                                              "WHERE TE.mat_eleve = eleve.mat AND TE.etat = 'V')")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("les frais de cet élève")));
}

void ParametrageFraisParEleve::AjouterFrais(const TCFrais& frais, const Eleve& eleve, const QString& annee,
                                            const QString& login, const RecordAsRead& fraisLus)
{
    SaveCall(Write::FeeGivenToStudent, login).Run([&](GuardedWrite& door) {
        // The fee before the student, as a level's fees are given: whoever
        // deletes the fee, and with it its instalments, waits until we end, or
        // we see it gone and write nothing. Then his fees as the list showed
        // them (his row locked), and the fee still on his level.
        door.NamingLocked(SchoolRecord::Fee(frais.GetId()))
            .Replacing(fraisLus)
            .Linked(SchoolLink::FeeOnStudentLevel(frais.GetId(), eleve.Matricule))
            .Enter();
        // Taken after Enter, so the former standing is read once the guards have passed.
        const QString before = lockStudent(eleve.Matricule);
        // Two workstations adding the same fee would make him owe it twice.
        if (!FraisEleve(eleve.Matricule, {frais.GetId()}).isEmpty())
            throw AppError(QStringLiteral("Ce frais est déjà attribué à l'élève."));
        // LOCK IN SHARE MODE keeps the fee's instalments from being changed or deleted until the
        // transaction ends while they are copied. Each instalment becomes one valid row at its
        // standard amount.
        const SqlResult tranches =
            run(QStringLiteral("SELECT T.ID, T.MONTANT\nFROM Tranche T WHERE T.id_frais = ? LOCK IN SHARE MODE"),
                {frais.GetId()});
        for (int row = 0; row < tranches.size(); ++row)
            run(QStringLiteral("INSERT INTO TRANCHE_ELEVE (ID_TRANCHE, MAT_ELEVE, MONTANT, ETAT) VALUE (?, ?, ?, ?)"),
                {tranches.value(row, QStringLiteral("ID")).toInt(), eleve.Matricule,
                 FromCents(CentsOf(tranches.value(row, QStringLiteral("MONTANT")))), QStringLiteral("V")});
        // Journalled after the rows are in, inside the same transaction.
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Ajout du Frais ") + FeeJournalText(frais) + QStringLiteral(" à l'élève ")
                                         + studentText(eleve),
                                     operationModification, domaineEleves);
        updateStanding(eleve, annee, login, before);
    });
}

void ParametrageFraisParEleve::RetirerFrais(const TCFrais& frais, const Eleve& eleve, const QString& annee,
                                            const QString& login, const RecordAsRead& fraisLus, Retrait& outcome)
{
    // Set before the write starts, so a failure before the way is known leaves Supprime.
    outcome = Retrait::Supprime;
    SaveCall(Write::FeeWithdrawnFromStudent, login).Run([&](GuardedWrite& door) {
        // The fee, then his fees as the list showed them, in the order giving takes them.
        const GuardedWrite& guard = door.Naming(SchoolRecord::Fee(frais.GetId()))
                                       .Replacing(fraisLus);
        // Only RecordChangedElsewhere is caught. If he no longer holds the fee, the refusal
        // becomes DejaRetire; otherwise his fees changed some other way and the original exception
        // goes on.
        try {
            guard.Enter();
        } catch (const RecordChangedElsewhere&) {
            // Withdrawn at another desk: told as such, and journalled once, there.
            if (FraisEleve(eleve.Matricule, {frais.GetId()}).isEmpty())
                throw AppError(DejaRetire);
            throw;
        }
        // Read under his lock: no payment can slip in between the check and the change.
        const QString before = lockStudent(eleve.Matricule);
        // The first test counts any receipt, valid or cancelled. With none, his rows go, the
        // withdrawal is journalled and his standing follows.
        if (!hasReceipts(frais.GetId(), eleve.Matricule, false)) {
            outcome = Retrait::Supprime;
            run(QStringLiteral("DELETE FROM TRANCHE_ELEVE WHERE MAT_ELEVE = ? AND ID_TRANCHE IN "
                               "(SELECT T.ID FROM TRANCHE T WHERE T.ID_FRAIS = ?)"),
                {eleve.Matricule, frais.GetId()});
            journalWithdrawal(frais, eleve, login);
            updateStanding(eleve, annee, login, before);
            return;
        }
        // Some receipt exists here. A valid one leaves everything as it was and returns with no
        // journal row and no standing update.
        if (hasReceipts(frais.GetId(), eleve.Matricule, true)) {
            outcome = Retrait::VersementsValides;
            return;
        }
        // Reached only when every receipt on the fee is cancelled.
        outcome = Retrait::Annule;
        // The rows stay: the cancelled receipts' payment rows point to them.
        run(QStringLiteral("update tranche_eleve set etat = 'A' where  ID_TRANCHE IN "
                           "(SELECT T.ID FROM TRANCHE T WHERE T.ID_FRAIS = ?) AND mat_eleve = ?"),
            {frais.GetId(), eleve.Matricule});
        // On this path the standing is updated before the withdrawal is journalled, so any status
        // row comes before it.
        updateStanding(eleve, annee, login, before);
        journalWithdrawal(frais, eleve, login);
    });
}
