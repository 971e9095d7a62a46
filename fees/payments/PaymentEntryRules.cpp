/*
 * Checks behind the payment form, plus loaders that put the form's totals into cents.
 */
#include "fees/payments/PaymentEntryRules.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/payments/OpenFees.h"

namespace PaymentEntryRules {

Totals LoadTotals(const QString& codeNiveau, const QString& matricule, const QString& listeIdFrais)
{
    Totals totals;
    totals.aVerser = ToCents(TotalAverser(codeNiveau, listeIdFrais));
    totals.reduction = LoadReduction(matricule, listeIdFrais);
    totals.dejaVerse = ToCents(TotalDejaverser(matricule, listeIdFrais));
    return totals;
}

Cents LoadReduction(const QString& matricule, const QString& listeIdFrais)
{
    return ToCents(ReductionListeFrais(matricule, listeIdFrais));
}

QString SaveRefusal(Cents montant, Cents resteAVerser, const BankEntry& banque)
{
    // The checks run in this order and the first failure wins. An amount of 0 with an active bank
    // entry lacking its reference or bank gets the missing-bank answer, not the null-payment one.
    // An empty string lets the save go on.
    if (montant > resteAVerser)
        return MontantTropEleve;
    if (banque.active && (banque.reference.trimmed().isEmpty() || !banque.banqueChoisie))
        return BanqueManquante;
    if (montant == 0)
        return VersementNul;
    return {};
}

bool ReductionAllowed(bool hasRight, const QString& reductionApresVersement, Cents dejaVerse)
{
    // Any setting other than "1" or "0" refuses the reduction.
    return hasRight
           && (reductionApresVersement == QLatin1String("1")
               || (reductionApresVersement == QLatin1String("0") && dejaVerse == 0));
}

bool AsksFirstPaymentConfirmation(const QString& reductionApresVersement, Cents dejaVerse)
{
    return reductionApresVersement == QLatin1String("0") && dejaVerse == 0;
}

bool HasOpenFee(const QString& matricule, const QString& listeIdFrais)
{
    // The fee list text is parsed into ids first; an empty list gives no open fee.
    return !LoadOpenFees(matricule, ParseFeeIdList(listeIdFrais)).isEmpty();
}

} // namespace PaymentEntryRules
