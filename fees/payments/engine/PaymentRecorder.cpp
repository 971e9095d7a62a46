#include "fees/payments/engine/PaymentRecorder.h"
#include "data/writes/GuardedWrite.h"
#include "data/KVDataModuleU.h"
#include "data/LockWait.h"
#include "data/OwnAbandonedSave.h"
#include "data/SchoolRecord.h"
#include "data/SessionRights.h"
#include "data/YearTriggers.h"
#include "data/entities/UniteCBanque.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/accounts/StudentRowLock.h"
#include "fees/payments/engine/OpenFees.h"
#include "fees/payments/engine/PaymentAllocation.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/engine/PaymentRecords.h"
#include "fees/payments/engine/StudentAccountSnapshot.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "fees/accounts/UnitFraisEleve.h"
#include "fees/payments/engine/ClusterCatchUp.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// How often a payment that met another one is tried again. A deadlock (or, on
// a cluster, another node's write: every payment moves the one counter row,
// and the first node to commit wins) is settled at once and its loser may
// meet the next cashier at once: it gets many short tries, bounded by the
// cashier's wait rather than by their number, where a lock-wait time-out,
// which already waited the server's whole time-out, gets a few. On a cluster
// whose nodes all take payments, a node that applies the others' writes late
// loses several times in a row while they go on paying: twenty tries, a few
// seconds of pauses, may run out there long before the cashier's wait does.
constexpr int retriesAfterDeadlock = 60;
constexpr int retriesAfterLockWait = 5;
constexpr int deadlock = 1213;
constexpr int lockWaitTimeout = 1205;

// However many tries remain, the cashier waits at most about one and a half
// times the server's lock wait in all (15 seconds by default): a try that
// could not end within that time is not begun, and he is told to try again.
std::chrono::milliseconds waitBudget()
{
    return std::chrono::milliseconds(LockWaitSeconds() * 1500);
}

// How many tries an error allows: none for a failure, some for a conflict
// (the server's deadlock and lock-wait time-out, a receipt number given
// meanwhile on another node, a cluster node's trigger load broken off by
// another node's write, once its tables are read again).
int retriesAllowed(const AppError& error)
{
    const std::optional<int> code = error.serverCode();
    if (code == deadlock || IsReceiptNumberTaken(error) || ServerErrorText::IsTriggerLoadBroken(error))
        return retriesAfterDeadlock;
    if (code == lockWaitTimeout)
        return retriesAfterLockWait;
    return 0;
}

// The bank the receipt names: with a reference, the one given; without, the
// cash desk (bank 1). Read with his open fees, which hold its row.
QVariant bankToRead(const PaymentRequest& request)
{
    constexpr int cashDesk = 1;
    if (!request.referenceBanque.trimmed().isEmpty() && request.banque)
        return request.banque->GetID();
    return cashDesk;
}

// Bank and deposit reference: those given, else the cash desk (bank 1) with
// the receipt's own number, or no bank when bank 1 does not exist.
void chooseBank(const PaymentRequest& request, const StudentAccountSnapshot& snapshot, ReceiptToWrite& recu)
{
    const QString reference = request.referenceBanque.trimmed();
    if (reference.isEmpty()) {
        recu.idBanque = snapshot.idBanque;
        return;
    }
    if (!request.banque)
        throw AppError(PaymentErrors::Failed
                       + QStringLiteral("Une erreur est survenue :Banque ou numéro de référence ou "
                                        "numéro de reçu non défini"));
    // The bank chosen when the form opened may have been deleted since: the
    // receipt would name a bank that does not exist.
    if (snapshot.idBanque.isNull())
        throw AppError(SchoolRecord::Bank(request.banque->GetID()).goneMessage);
    recu.idBanque = snapshot.idBanque;
    recu.referenceBanque = reference;
}

// The fees the amount may go to, every one of which the cashier must still
// be allowed to collect.
QList<int> feeIds(const QList<OpenFee>& openFees)
{
    QList<int> ids;
    for (const OpenFee& fee : openFees)
        ids.append(fee.idFrais);
    return ids;
}

// Whether a refusal comes from a payment another workstation recorded for
// him since the form read his totals.
bool paidMeanwhile(const PaymentRequest& request, Cents dejaVerse)
{
    return request.dejaVerseLu && *request.dejaVerseLu != dejaVerse;
}

QString journalText(const PaymentRequest& request, const StudentAccountSnapshot& snapshot, const QString& numero)
{
    QString nomPrenom = request.journalNomPrenom;
    QString classe = request.journalClasse;
    if (snapshot.personneTrouvee && nomPrenom.isEmpty())
        nomPrenom = snapshot.nom + QLatin1Char(' ') + snapshot.prenom;
    if (snapshot.personneTrouvee && classe.isEmpty())
        classe = snapshot.classe;
    const QString montant = request.journalMontant.isEmpty()
                                ? GeneralNumberText(FromCents(ToCents(request.montant)))
                                : request.journalMontant;
    return QStringLiteral("Enregistrement du versement de l'élève ") + request.matricule + QStringLiteral(" - ")
           + nomPrenom + QStringLiteral("\r\nDe la classe de : ") + classe
           + QStringLiteral("\r\nMontant du versement : ") + montant
           + QStringLiteral("\r\nNuméro de reçcu : ") + numero;
}

void pauseBeforeRetry(int retry)
{
    // Growing up to a ceiling, and uneven, so that two cashiers that met
    // each other do not meet again at once.
    constexpr int firstPauseMs = 5;
    constexpr int longestPauseMs = 200;
    const int base = std::min(longestPauseMs, firstPauseMs << std::min(retry - 1, 8));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(base / 2 + int(QRandomGenerator::global()->bounded(base))));
}

} // namespace

bool IsSavedWithinTenSeconds(const QString& login)
{
    const QDateTime latest = getDateTimeLastSavedPayment(login);
    return std::llabs(latest.secsTo(GetServerDateTime())) < 10;
}

namespace {

// The payment's story, told into receipt as it goes: what the printed receipt
// shows is there before the last call, so that a payment found on the server
// after a lost reply prints as any other.
void recordPayment(const PaymentRequest& request, ReceiptEnd end, PaymentReceipt& receipt)
{
    const Cents montant = ToCents(request.montant);
    if (montant <= 0)
        throw AppError(PaymentEntryRules::VersementNul);
    const QList<int> idsFrais = ParseFeeIdList(request.listeIdFrais);
    // First the student: whoever else pays for him now waits until we end, and
    // everything below reads what the previous payment committed. The same
    // statement opens the payment's door (the cashier's account and right as
    // they are now, with the fees he may collect among those listed: an
    // account deactivated or a right withdrawn since his login stops the
    // payment before anything is written), and reads again what his form
    // showed, so that checking it costs no round trip of its own while every
    // other cashier waits on him.
    QVariantList shownValues;
    const QString shownColumns = FeesAsShown::Columns(idsFrais, shownValues);
    LockedStudent student;
    const QSet<int> collectable =
        GuardedWrite(request.entree, request.login)
            .Collecting(idsFrais)
            .EnterLocking([&](const QString& columns, const QVariantList& values) {
                student = LockStudentRowWithLevel(request.matricule, columns + shownColumns, values + shownValues);
                return student.row;
            })
            .collectable;
    // The form lists active students only: one suspended at another desk
    // since it opened is paid for by nobody.
    if (!student.actif)
        throw AppError(PaymentEntryRules::EleveSuspendu());
    // A fee given, withdrawn or changed at another desk since his form showed
    // them would have this receipt record money that his rows do not take, or
    // take it elsewhere.
    const QStringList changed =
        request.feesShown.ChangedIn(FeesAsShown::FromColumns(student.row, request.matricule, idsFrais));
    if (!changed.isEmpty()) {
        receipt.outcome = PaymentReceipt::Outcome::FeesChanged;
        receipt.refusal = FeesAsShown::ChangedMeanwhile(changed);
        return;
    }

    // Everything else read once, under his lock, in one statement: his open
    // fees and their instalments, his reduction, his other totals, his name,
    // and, held until we end, the fees' links to his level and the bank.
    const OpenFeesReading reading = ReadOpenFees(
        request.matricule, idsFrais, StudentAccountSnapshot::Read(student.niveau, idsFrais, bankToRead(request)));
    const QList<OpenFee>& openFees = reading.fees;
    const StudentAccountSnapshot snapshot = StudentAccountSnapshot::From(reading, student.classe);
    const PaymentEntryRules::Totals& totals = snapshot.totals;
    if (openFees.isEmpty()) {
        receipt.outcome = paidMeanwhile(request, totals.dejaVerse) ? PaymentReceipt::Outcome::PaidMeanwhile
                                                                    : PaymentReceipt::Outcome::NothingOpen;
        return;
    }
    // The fees he may collect as stored now, whatever the form listed when it
    // opened: every open fee the amount may go to.
    SessionRights::RequireCollectable(collectable, feeIds(openFees));
    if (request.refuserSiRecuRecent && IsSavedWithinTenSeconds(request.login)) {
        receipt.outcome = PaymentReceipt::Outcome::SavedTooRecently;
        return;
    }
    if (montant > totals.resteAVerser()) {
        if (!paidMeanwhile(request, totals.dejaVerse))
            throw AppError(PaymentEntryRules::MontantTropEleve);
        receipt.outcome = PaymentReceipt::Outcome::PaidMeanwhile;
        return;
    }
    ReceiptToWrite recu;
    chooseBank(request, snapshot, recu);
    const PaymentAllocation allocation = PaymentAllocation::Allocate(openFees, montant);

    // His standing after this payment follows from his totals and what the
    // allocation puts on his rows.
    receipt.enRegle = snapshot.EnRegleApres(allocation.Alloue());
    if (receipt.enRegle)
        InitialiserNotesEleve(request.matricule, student.classe);

    recu.matricule = request.matricule;
    recu.login = request.login;
    recu.annee = request.annee;
    recu.netAPayer = FromCents(totals.aVerser);
    recu.reduction = FromCents(totals.reduction);
    recu.dejaVerse = FromCents(totals.dejaVerse);
    recu.montant = FromCents(montant);
    // The paper a parent keeps tells what he still owes on every fee: its
    // balance over the fees listed, as its other figures, and apart what he
    // owes on those this cashier may not collect.
    recu.soldeAutresFrais = FromCents(snapshot.ResteHorsListe(openFees));
    const QString provisional = request.marque.isEmpty() ? ProvisionalReceiptNumber() : request.marque;
    receipt.marque = provisional;
    receipt.motifsReduction = allocation.MotifsReduction();
    receipt.netAPayer = FromCents(totals.aVerser);
    receipt.reduction = FromCents(totals.reduction);
    receipt.dejaVerse = FromCents(totals.dejaVerse);
    receipt.nonAlloue = FromCents(allocation.NonAlloue());
    // The receipt with its lines and its allocation rows under a number of
    // their own, then his standing and the journal row, and last the
    // numbering lock, which every cashier waits for, held from there to the
    // commit: the number and the date given to them all at once; one call of
    // the server when it is to commit. Every statement raises when it fails,
    // the journal's included, so a transaction the server ended cannot pass
    // for a recorded receipt.
    const ReceiptCompletion completion{request.matricule,
                                       receipt.enRegle,
                                       montant,
                                       request.login,
                                       journalText(request, snapshot, provisional),
                                       QStringLiteral("Ajout"),
                                       QStringLiteral("Gestion des versements")};
    receipt.numero = WriteAndCompleteReceipt(recu, provisional, allocation.Lignes(provisional),
                                             allocation.Versements(provisional), completion, end);
    receipt.outcome = PaymentReceipt::Outcome::Recorded;
}

} // namespace

PaymentReceipt RecordPayment(const PaymentRequest& request, ReceiptEnd end)
{
    PaymentReceipt receipt;
    recordPayment(request, end, receipt);
    return receipt;
}

QString PaymentRecordedUnder(const QStringList& numeros)
{
    return QStringLiteral("le versement a bien été enregistré sous %1 N° %2.")
        .arg(numeros.size() > 1 ? QStringLiteral("les reçus") : QStringLiteral("le reçu"),
             numeros.join(QStringLiteral(", ")));
}

QString RecordedDespiteLostReply(const QStringList& numeros)
{
    return LostReplyOutcome::RecordedDespiteLostReply(PaymentRecordedUnder(numeros));
}

namespace {

// Whether another try fits in the cashier's wait: the tries so far and one
// more as long as the last.
bool withinWaitBudget(std::chrono::steady_clock::time_point firstTry, std::chrono::steady_clock::time_point lastTry)
{
    const auto now = std::chrono::steady_clock::now();
    return (now - firstTry) + (now - lastTry) <= waitBudget();
}

// The last conflict as the cashier reads it: the server's sentence names no
// record, where the payment knows which ones it waits for. A lock this
// workstation's own payment, given up a moment ago, may still hold is told
// as such, with when the server frees it.
AppError givenUp(const AppError& error)
{
    if (OwnAbandonedSave::MayHold(error))
        return OwnAbandonedSave::Restated(error, ServerErrorText::RecordHeld());
    QString message = error.message();
    message.replace(ServerErrorText::RecordHeld(), PaymentErrors::OtherWorkstation);
    // A transaction the server ended, or a commit another node's write
    // refused, was rolled back whole on every node: the cashier reads that
    // nothing was recorded, whichever statement learnt it.
    if (error.serverCode() == deadlock && !message.contains(PaymentErrors::OtherWorkstation))
        message += QStringLiteral("\r\n") + PaymentErrors::OtherWorkstation;
    return AppError(message, error.serverCode());
}

} // namespace

int RunPaymentTransaction(const std::function<bool()>& work, const LostReplyOutcome::Check& lostReply)
{
    const auto firstTry = std::chrono::steady_clock::now();
    for (int retry = 0;; ++retry) {
        if (retry > 0)
            pauseBeforeRetry(retry);
        const auto thisTry = std::chrono::steady_clock::now();
        KVDataModule->StartTransaction();
        try {
            // The work may have ended it on the server with its last call.
            if (!work())
                KVDataModule->RollbackTransaction();
            else if (KVDataModule->InTransaction())
                KVDataModule->CommitTransaction();
            return retry;
        } catch (const AppError& error) {
            // Nothing of this try is kept: its receipt numbers go back too.
            KVDataModule->RollbackTransaction();
            OwnAbandonedSave::NoteFailure(error);
            // The node keeps refusing until the table is read again.
            ReloadYearTriggersAfter(error);
            // The next try reads what the other node's winning write left.
            CatchUpWithClusterAfter(error);
            // Unless the server committed it before the reply was lost.
            if (lostReply.isRecorded && ServerErrorText::IsConnectionLost(error)) {
                LostReplyOutcome::RequireRecorded(error, lostReply);
                return retry;
            }
            if (retry >= retriesAllowed(error) || !withinWaitBudget(firstTry, thisTry))
                throw givenUp(error);
        } catch (...) {
            KVDataModule->RollbackTransaction();
            throw;
        }
    }
}

PaymentReceipt RecordPaymentInTransaction(const PaymentRequest& request)
{
    PaymentReceipt receipt;
    const auto foundOnServer = [&] {
        if (receipt.marque.isEmpty())
            return false;
        receipt.numero = LostReplyOutcome::ReceiptsMarked({receipt.marque}).value(receipt.marque);
        receipt.foundAfterLostReply = !receipt.numero.isEmpty();
        if (receipt.foundAfterLostReply)
            receipt.outcome = PaymentReceipt::Outcome::Recorded;
        return receipt.foundAfterLostReply;
    };
    const int retries = RunPaymentTransaction(
        [&] {
            receipt = PaymentReceipt();
            recordPayment(request, ReceiptEnd::Commit, receipt);
            return receipt.outcome == PaymentReceipt::Outcome::Recorded;
        },
        {foundOnServer,
         QStringLiteral("Avant de refaire le versement, vérifiez dans Scolarité > Versement > "
                        "Consulter si un reçu a été enregistré pour cet élève."),
         // Its mark is drawn just before its receipt is written, which the
         // call that numbers and commits it follows.
         [&] { return receipt.marque.isEmpty(); }});
    receipt.retries = retries;
    return receipt;
}

void doPayment(const QString& Matricule, const QString& Login, const QString& ListeIdFrais,
               double NetAPayer, double Reduction, double DejaVerse, double Montant,
               const TCBanque* Banque, const QString& ReferenceBanque, QString& NumeroRecu,
               bool& Termine, const QString& annee)
{
    Q_UNUSED(NetAPayer);
    Q_UNUSED(Reduction);
    Q_UNUSED(DejaVerse);
    NumeroRecu.clear();
    Termine = false;
    // A group's share can come to nothing; that is no receipt, not an error.
    if (ToCents(Montant) <= 0) {
        Termine = true;
        return;
    }
    PaymentRequest request;
    request.annee = annee;
    request.matricule = Matricule;
    request.login = Login;
    request.listeIdFrais = ListeIdFrais;
    request.montant = Montant;
    request.banque = Banque;
    request.referenceBanque = ReferenceBanque;
    try {
        // The caller shows figures only: his fees as they are now stand for
        // what it showed.
        request.feesShown = FeesAsShown::Read(Matricule, ParseFeeIdList(ListeIdFrais));
        // Within a group's own transaction the group is what is tried again;
        // alone, the payment is its own retried transaction.
        const PaymentReceipt receipt =
            KVDataModule->InTransaction() ? RecordPayment(request) : RecordPaymentInTransaction(request);
        if (receipt.outcome == PaymentReceipt::Outcome::FeesChanged)
            throw AppError(receipt.refusal);
        NumeroRecu = receipt.numero;
        Termine = true;
    } catch (const AppError& error) {
        NumeroRecu.clear();
        Termine = false;
        throw AppError(PaymentErrors::Failed + error.message(), error.serverCode());
    }
}
