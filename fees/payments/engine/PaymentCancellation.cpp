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

// The receipt's state and its student's latest valid receipt (by date, time
// and number), read by one statement: a cancellation asks them under the
// student's lock, where every statement keeps the other cashiers waiting.
SqlResult receiptAndLatest(const QString& numeroRecu)
{
    return KVDataModule->Year().run(
        QStringLiteral("SELECT R.etat, (SELECT L.numero FROM recu L WHERE L.etat = 'V' AND L.mat_eleve = R.mat_eleve "
                       "ORDER BY L.date desc, L.heure desc, L.numero desc LIMIT 1) AS dernier "
                       "FROM recu R WHERE R.numero = ?"),
        {numeroRecu});
}

} // namespace

QString CancellationRefusal(const QString& numeroRecu)
{
    const SqlResult receipt = receiptAndLatest(numeroRecu);
    if (receipt.isEmpty())
        return QStringLiteral("Aucun versement sélectionné.");
    if (receipt.text("etat") != QStringLiteral("V"))
        return QStringLiteral("Ce versement a déjà été annulé.");
    if (receipt.text("dernier") != numeroRecu)
        return QStringLiteral("Veuillez annulez les versements effectués avant celui sélectionné.");
    return {};
}

void CancelPayment(const QString& numeroRecu, const QString& login, const QString& marque)
{
    const SqlResult before = receiptRow(numeroRecu);
    if (before.isEmpty())
        throw AppError(QStringLiteral("Aucun versement sélectionné."));
    const QString matricule = before.text("mat_eleve");
    // A right withdrawn or an account deactivated since his login: the list
    // still offers the cancellation, the cancellation does not go through.
    // The student's lock reads the account too: the door costs no statement.
    GuardedWrite(Write::ReceiptCancellation, login).EnterLocking([&](const QString& columns, const QVariantList& values) {
        return LockStudentRowWithLevel(matricule, columns, values).row;
    });

    // Asked again under the lock: another cashier may have cancelled it, or
    // paid again for the student, meanwhile.
    const QString refusal = CancellationRefusal(numeroRecu);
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
    return SaveCall(Write::ReceiptCancellation)
        .FoundBy({[&] { return LostReplyOutcome::CancellationMarked(numeroRecu, marque); },
                  QStringLiteral("Avant de l'annuler à nouveau, vérifiez dans Scolarité > Versement > Consulter si "
                                 "le reçu N° %1 est annulé.")
                      .arg(numeroRecu)})
        .Run([&] { CancelPayment(numeroRecu, login, marque); });
}
