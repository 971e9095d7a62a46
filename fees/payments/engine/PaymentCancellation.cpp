#include "fees/payments/engine/PaymentCancellation.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SessionRights.h"
#include "data/TransactionGuard.h"
#include "data/entities/UniteCEleve.h"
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

QString latestValidReceipt(const QString& matricule)
{
    return KVDataModule->Year()
        .run(QStringLiteral("SELECT NUMERO FROM RECU R WHERE R.etat = 'V' AND R.MAT_ELEVE = ? "
                            "ORDER BY date desc, heure desc, NUMERO desc LIMIT 1"),
             {matricule})
        .text("NUMERO");
}

} // namespace

QString CancellationRefusal(const QString& numeroRecu)
{
    const SqlResult receipt = receiptRow(numeroRecu);
    if (receipt.isEmpty())
        return QStringLiteral("Aucun versement sélectionné.");
    if (receipt.text("etat") != QStringLiteral("V"))
        return QStringLiteral("Ce versement a déjà été annulé.");
    if (latestValidReceipt(receipt.text("mat_eleve")) != numeroRecu)
        return QStringLiteral("Veuillez annulez les versements effectués avant celui sélectionné.");
    return {};
}

void CancelPayment(const QString& numeroRecu, const QString& login, const QString& annee, const QString& marque)
{
    const SqlResult before = receiptRow(numeroRecu);
    if (before.isEmpty())
        throw AppError(QStringLiteral("Aucun versement sélectionné."));
    const QString matricule = before.text("mat_eleve");
    LockStudentRow(matricule);
    // A right withdrawn or an account deactivated since his login: the list
    // still offers the cancellation, the cancellation does not go through.
    SessionRights::RequireRight(login, SessionRights::Cancellation);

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
    SetStudentStanding(matricule, TCEleve::IsEnRegle(matricule, annee), -montant);
    JournalWriter::UpdateJournal(
        login,
        QStringLiteral("Annulation du versement N° : ") + numeroRecu + QStringLiteral(" de l'élève [")
            + matricule + QStringLiteral("->") + before.text("nomp") + QStringLiteral("] -- Montant  ")
            + GeneralNumberText(FromCents(montant)),
        QStringLiteral("Modification"), QStringLiteral("Gestion des versements"));
}

bool CancelPaymentInTransaction(const QString& numeroRecu, const QString& login, const QString& annee)
{
    const QString marque = LostReplyOutcome::NewMark();
    bool foundAfterLostReply = false;
    RunPaymentTransaction(
        [&] {
            CancelPayment(numeroRecu, login, annee, marque);
            return true;
        },
        {[&] { return foundAfterLostReply = LostReplyOutcome::CancellationMarked(numeroRecu, marque); },
         QStringLiteral("Avant de l'annuler à nouveau, vérifiez dans Scolarité > Versement > Consulter si le "
                        "reçu N° %1 est annulé.")
             .arg(numeroRecu)});
    return foundAfterLostReply;
}
