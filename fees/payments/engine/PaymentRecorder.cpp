#include "fees/payments/engine/PaymentRecorder.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/SessionRights.h"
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
#include "fees/accounts/UnitFraisEleve.h"
#include "data/writes/ClusterCatchUp.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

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

} // namespace

bool IsSavedWithinTenSeconds(const QString& login)
{
    const QDateTime latest = getDateTimeLastSavedPayment(login);
    return std::llabs(latest.secsTo(GetServerDateTime())) < 10;
}

namespace {

// The listed fees of which he holds no valid row, by their ids.
QStringList feesNotHeld(const QList<int>& idsFrais, const QList<ValidFeeRow>& rows)
{
    QSet<int> held;
    for (const ValidFeeRow& row : rows)
        held.insert(row.idFrais);
    QStringList missing;
    for (const int id : idsFrais) {
        if (!held.contains(id))
            missing.append(QStringLiteral("n° %1").arg(id));
    }
    return missing;
}

// The payment's story, told into receipt as it goes: what the printed receipt
// shows is there before the last call, so that a payment found on the server
// after a lost reply prints as any other.
void recordPayment(GuardedWrite& door, const PaymentRequest& request, ReceiptEnd end, PaymentReceipt& receipt)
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
    // payment before anything is written).
    LockedStudent student;
    const QSet<int> collectable =
        door.Collecting(idsFrais)
            .EnterLocking([&](const QString& columns, const QVariantList& values) {
                student = LockStudentRowWithLevel(request.matricule, columns, values);
                return student.row;
            })
            .collectable;
    // The form lists active students only: one suspended at another desk
    // since it opened is paid for by nobody.
    if (!student.actif)
        throw AppError(PaymentEntryRules::EleveSuspendu());

    // Everything else read once, under his lock, in one statement: his open
    // fees and their instalments, his reduction, his other totals, his name,
    // his rows and the fees' links to his level as his form showed them and,
    // held until we end, those links and the bank. What he is to pay is the
    // sum of the links his form's are compared with, read at the moment his
    // rows are: a change between two readings could not pass unseen.
    const OpenFeesReading reading =
        ReadOpenFees(request.matricule, idsFrais, StudentAccountSnapshot::Read(student.niveau, bankToRead(request)));
    // A fee given, withdrawn or changed at another desk since his form showed
    // them would have this receipt record money that his rows do not take, or
    // take it elsewhere. With no fee listed nothing is read, and nothing is
    // open; without a row of his the statement reads no link either.
    const FeesAsShown stored =
        reading.rows.isEmpty()
            ? FeesAsShown::Read(request.matricule, idsFrais)
            : FeesAsShown::FromLinksColumn(reading.rows, reading.validRows, request.matricule, idsFrais);
    const QStringList changed = idsFrais.isEmpty() ? QStringList() : request.feesShown.ChangedIn(stored);
    if (!changed.isEmpty()) {
        receipt.outcome = PaymentReceipt::Outcome::FeesChanged;
        receipt.refusal = FeesAsShown::ChangedMeanwhile(changed);
        return;
    }
    const QStringList notHeld = feesNotHeld(idsFrais, reading.validRows);
    if (!notHeld.isEmpty())
        throw AppError(PaymentEntryRules::FraisNonPris(notHeld));
    const QList<OpenFee>& openFees = reading.fees;
    const StudentAccountSnapshot snapshot =
        StudentAccountSnapshot::From(reading, student.classe, stored.CatalogueTotal());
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
    // commit: the number and the date given to them all at once, in one call
    // of the server that commits a single payment. Every statement raises
    // when it fails, the journal's included, so a transaction the server
    // ended cannot pass for a recorded receipt.
    const ReceiptCompletion completion{request.matricule,
                                       receipt.enRegle,
                                       montant,
                                       request.login,
                                       journalText(request, snapshot, provisional),
                                       QStringLiteral("Ajout"),
                                       QStringLiteral("Gestion des versements")};
    if (end == ReceiptEnd::NumberedAtCommit)
        receipt.unnumbered = WriteUnnumberedPayment(recu, provisional, allocation.Lignes(provisional),
                                                    allocation.Versements(provisional), completion);
    else
        receipt.numero = WriteAndCompleteReceipt(recu, provisional, allocation.Lignes(provisional),
                                                 allocation.Versements(provisional), completion);
    receipt.outcome = PaymentReceipt::Outcome::Recorded;
}

} // namespace

PaymentReceipt RecordPayment(GuardedWrite& door, const PaymentRequest& request, ReceiptEnd end)
{
    PaymentReceipt receipt;
    recordPayment(door, request, end, receipt);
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
    const int retries =
        SaveCall(request.entree, request.login)
            .FoundBy({foundOnServer,
                      QStringLiteral("Avant de refaire le versement, vérifiez dans Scolarité > Versement > "
                                     "Consulter si un reçu a été enregistré pour cet élève."),
                      // Its mark is drawn just before its receipt is written, which the
                      // call that numbers and commits it follows.
                      [&] { return receipt.marque.isEmpty(); }})
            .Run([&](GuardedWrite& door) {
                receipt = PaymentReceipt();
                recordPayment(door, request, ReceiptEnd::Commit, receipt);
                return receipt.outcome == PaymentReceipt::Outcome::Recorded;
            })
            .retries;
    receipt.retries = retries;
    return receipt;
}
