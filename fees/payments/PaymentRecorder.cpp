#include "fees/payments/PaymentRecorder.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/UniteCBanque.h"
#include "data/UniteCEleve.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/accounts/StudentRowLock.h"
#include "fees/accounts/StudentStanding.h"
#include "fees/payments/OpenFees.h"
#include "fees/payments/PaymentAllocation.h"
#include "fees/payments/PaymentEntryRules.h"
#include "fees/payments/PaymentRecords.h"
#include "platform/sql/AppError.h"
#include "students/UnitFraisEleve.h"

#include <cstdlib>

namespace {

// The student's totals on the listed fees, read after his row is locked: the
// same totals the payment form shows, for his class's level.
PaymentEntryRules::Totals readTotals(const QString& matricule, const QString& codeClasse,
                                     const QString& listeIdFrais)
{
    const QString niveau = KVDataModule->Year()
                               .run(QStringLiteral("SELECT niv FROM classe WHERE code = ?"), {codeClasse})
                               .text("niv");
    return PaymentEntryRules::LoadTotals(niveau, matricule, listeIdFrais);
}

// Bank and deposit reference: those given, else the cash desk with the receipt's own number.
void recordBank(const QString& numero, const PaymentRequest& request)
{
    const QString reference = request.referenceBanque.trimmed();
    if (!reference.isEmpty()) {
        UpdateReferenceBanqueRecu(numero, reference, request.banque);
        return;
    }
    const std::unique_ptr<TCBanque> caisse =
        TCBanque::FindByField(QStringLiteral("id"), QStringLiteral("1"), request.annee);
    if (caisse)
        UpdateReferenceBanqueRecu(numero, numero, caisse.get());
}

void writeJournal(const PaymentRequest& request, const QString& numero)
{
    QString nomPrenom = request.journalNomPrenom;
    QString classe = request.journalClasse;
    if (nomPrenom.isEmpty() || classe.isEmpty()) {
        const std::unique_ptr<TCEleve> eleve = TCEleve::findByMatricule(request.matricule);
        if (eleve && nomPrenom.isEmpty())
            nomPrenom = eleve->GetNom() + QLatin1Char(' ') + eleve->GetPrenom();
        if (eleve && classe.isEmpty())
            classe = eleve->GetClasse();
    }
    const QString montant = request.journalMontant.isEmpty()
                                ? GeneralNumberText(FromCents(ToCents(request.montant)))
                                : request.journalMontant;
    JournalWriter::UpdateJournal(
        request.login,
        QStringLiteral("Enregistrement du versement de l'élève ") + request.matricule + QStringLiteral(" - ")
            + nomPrenom + QStringLiteral("\r\nDe la classe de : ") + classe
            + QStringLiteral("\r\nMontant du versement : ") + montant
            + QStringLiteral("\r\nNuméro de reçcu : ") + numero,
        QStringLiteral("Ajout"), QStringLiteral("Gestion des versements"));
}

// The server ends a transaction by itself on a deadlock; a statement that
// swallows its error (the journal) would then let the caller commit nothing
// and print a receipt that does not exist. The receipt must still be ours.
void confirmRecorded(const QString& numero)
{
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT numero FROM recu WHERE numero = ?"), {numero});
    if (row.isEmpty())
        throw AppError(QStringLiteral("Le serveur a interrompu l'enregistrement du reçu ") + numero
                       + QStringLiteral(". Veuillez recommencer."));
}

} // namespace

bool IsSavedWithinTenSeconds(const QString& login)
{
    const QDateTime latest = getDateTimeLastSavedPayment(login);
    return std::llabs(latest.secsTo(GetServerDateTime())) < 10;
}

PaymentReceipt RecordPayment(const PaymentRequest& request)
{
    const Cents montant = ToCents(request.montant);
    if (montant <= 0)
        throw AppError(PaymentEntryRules::VersementNul);
    const QList<int> idsFrais = ParseFeeIdList(request.listeIdFrais);
    // First the student: whoever else pays for him now waits until we end, and
    // everything below reads what the previous payment committed.
    const QString codeClasse = LockStudentRow(request.matricule);

    PaymentReceipt receipt;
    const QList<OpenFee> openFees = LoadOpenFees(request.matricule, idsFrais);
    if (openFees.isEmpty()) {
        receipt.outcome = PaymentReceipt::Outcome::NothingOpen;
        return receipt;
    }
    if (request.refuserSiRecuRecent && IsSavedWithinTenSeconds(request.login)) {
        receipt.outcome = PaymentReceipt::Outcome::SavedTooRecently;
        return receipt;
    }
    const PaymentEntryRules::Totals totals = readTotals(request.matricule, codeClasse, request.listeIdFrais);
    if (montant > totals.resteAVerser())
        throw AppError(PaymentEntryRules::MontantTropEleve);

    // Worked out under the student's lock only; the numbering lock, which
    // every cashier waits for, is then held for the writes alone.
    const PaymentAllocation allocation = PaymentAllocation::Allocate(request.matricule, openFees, montant);
    receipt.numero = SaveRecu(request.matricule, request.login, FromCents(totals.aVerser),
                              FromCents(totals.reduction), FromCents(totals.dejaVerse),
                              FromCents(montant), request.annee);
    recordBank(receipt.numero, request);
    SaveRecuFrais(allocation.Lignes(receipt.numero));
    SaveVersements(allocation.Versements(receipt.numero));

    receipt.enRegle = TCEleve::IsEnRegle(request.matricule, request.annee);
    if (receipt.enRegle)
        InitialiserNotesEleve(request.matricule);
    SetStudentStanding(request.matricule, receipt.enRegle, montant);
    writeJournal(request, receipt.numero);
    confirmRecorded(receipt.numero);

    receipt.outcome = PaymentReceipt::Outcome::Recorded;
    receipt.motifsReduction = allocation.MotifsReduction();
    receipt.netAPayer = FromCents(totals.aVerser);
    receipt.reduction = FromCents(totals.reduction);
    receipt.dejaVerse = FromCents(totals.dejaVerse);
    receipt.nonAlloue = FromCents(allocation.NonAlloue());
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
        NumeroRecu = RecordPayment(request).numero;
        Termine = true;
    } catch (const AppError& error) {
        NumeroRecu.clear();
        Termine = false;
        throw AppError(PaymentErrors::Failed + error.message());
    }
}
