#include "fees/payments/engine/PaymentCancellation.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/StudentRowLock.h"
#include "fees/accounts/StudentStanding.h"
#include "fees/payments/engine/ReceiptMarks.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "platform/sql/AppError.h"

namespace {

SqlResult receiptRow(const QString& numeroRecu)
{
    return KVDataModule->Year().run(
        QStringLiteral("SELECT R.numero, R.mat_eleve, R.etat, R.montant_du_versement, "
                       "CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)) AS nomp "
                       "FROM recu R LEFT JOIN personne P ON P.mat = R.mat_eleve WHERE R.numero = ?"),
        {numeroRecu});
}

// The latest valid receipt (by date, time and number) of the student the
// column names.
QString latestReceiptOf(const QString& studentColumn)
{
    return QStringLiteral("(SELECT L.numero FROM recu L WHERE L.etat = 'V' AND L.mat_eleve = %1 "
                          "ORDER BY L.date desc, L.heure desc, L.numero desc LIMIT 1) AS dernier")
        .arg(studentColumn);
}

// The receipt's state and its student's latest valid receipt as columns of a
// statement locking his eleve row E: a cancellation reads them with his lock,
// where every statement keeps the other cashiers waiting. Both name E, so
// the server reads them once it holds his row, as the last cancellation or
// payment for him left them (a subquery naming no table of the statement
// is read before it waits for the lock). Its values go to values.
QString refusalColumns(const QString& numeroRecu, QVariantList& values)
{
    values.append(numeroRecu);
    return QStringLiteral(", (SELECT R.etat FROM recu R WHERE R.numero = ? AND R.mat_eleve = E.mat) AS etat_recu, ")
           + latestReceiptOf(QStringLiteral("E.mat"));
}

// The refusal the columns above give, none when the receipt may be cancelled.
QString refusalOf(const SqlResult& row, const QString& numeroRecu)
{
    if (row.isEmpty() || row.value("etat_recu").isNull())
        return QStringLiteral("Aucun versement sélectionné.");
    if (row.text("etat_recu") != QStringLiteral("V"))
        return QStringLiteral("Ce versement a déjà été annulé.");
    if (row.text("dernier") != numeroRecu)
        return QStringLiteral("Veuillez annulez les versements effectués avant celui sélectionné.");
    return {};
}

} // namespace

QString CancellationRefusal(const QString& numeroRecu)
{
    return refusalOf(KVDataModule->Year().run(QStringLiteral("SELECT R.etat AS etat_recu, ")
                                                  + latestReceiptOf(QStringLiteral("R.mat_eleve"))
                                                  + QStringLiteral(" FROM recu R WHERE R.numero = ?"),
                                              {numeroRecu}),
                     numeroRecu);
}

void CancelPayment(GuardedWrite& door, const QString& numeroRecu, const QString& login, const QString& marque)
{
    const SqlResult before = receiptRow(numeroRecu);
    if (before.isEmpty())
        throw AppError(QStringLiteral("Aucun versement sélectionné."));
    const QString matricule = before.text("mat_eleve");
    // A right withdrawn or an account deactivated since his login: the list
    // still offers the cancellation, the cancellation does not go through.
    // The student's lock reads the account too: the door costs no statement.
    // It asks again whether the receipt may be cancelled: another cashier may
    // have cancelled it, or paid again for the student, meanwhile.
    QVariantList refusalValues;
    const QString refusalRead = refusalColumns(numeroRecu, refusalValues);
    SqlResult locked;
    door.EnterLocking([&](const QString& columns, const QVariantList& values) {
        locked = LockStudentRowWithLevel(matricule, columns + refusalRead, values + refusalValues).row;
        return locked;
    });
    const QString refusal = refusalOf(locked, numeroRecu);
    if (!refusal.isEmpty())
        throw AppError(refusal);
    // Still valid under his lock: a receipt that does not change now was
    // changed on another node of a cluster, or the server ended this
    // transaction; either way the cancellation is tried again whole.
    TransactionGuard::RequireWritten(KVDataModule->Year().run(
        QStringLiteral("UPDATE RECU SET ETAT = 'A', MARQUE_ANNULATION = ? WHERE NUMERO = ? AND ETAT = 'V' AND ")
            + TransactionGuard::Condition,
        {marque.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(marque), numeroRecu}));

    const Cents montant = CentsOf(before.value("montant_du_versement"));
    SetStudentStandingFromRows(matricule, -montant);
    JournalWriter::UpdateJournal(
        login,
        QStringLiteral("Annulation du versement N° : ") + numeroRecu + QStringLiteral(" de l'élève [")
            + matricule + QStringLiteral("->") + before.text("nomp") + QStringLiteral("] -- Montant  ")
            + GeneralNumberText(FromCents(montant)),
        QStringLiteral("Modification"), QStringLiteral("Gestion des versements"));
}

MarkedSaveOutcome CancelPaymentInTransaction(const QString& numeroRecu, const QString& login)
{
    const QString marque = LostReplyOutcome::NewMark();
    return SaveCall(Write::ReceiptCancellation, login)
        .FoundBy({[&] { return LostReplyOutcome::CancellationMarked(numeroRecu, marque); },
                  QStringLiteral("Avant de l'annuler à nouveau, vérifiez dans Scolarité > Versement > Consulter si "
                                 "le reçu N° %1 est annulé.")
                      .arg(numeroRecu)})
        .Run([&](GuardedWrite& door) { CancelPayment(door, numeroRecu, login, marque); });
}
