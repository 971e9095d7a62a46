#pragma once

#include "data/RecordLock.h"
#include "data/text/FewNamed.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/payments/engine/FeesAsShown.h"

#include <QString>
#include <QStringList>

#include <functional>

class TCFrais;
class TCMotifReduction;

// What the payment entry form checks and proposes, without its widgets: the
// student's totals, the checks of a save in the order the cashier meets them,
// and the reduction a reason proposes.
namespace PaymentEntryRules {

inline const QString MontantTropEleve =
    QStringLiteral("Le montant du versement doit être inférieur ou égale au reste à payer.");
inline const QString BanqueManquante = QStringLiteral(
    "Vous n'avez pas sélectionné une banque ou saisi le numéro de référence du reçu de la banque.");
inline const QString FraisNonAutorises = QStringLiteral(
    "Vous n'êtes pas autorisé à percevoir les frais restants pour cet élève.\r\nContactez votre administrateur "
    "pour qu'il vérifie qu'il a paramétré les frais que vous avez le droit de percevoir avec votre compte");
// Said on a group's form of its members from whom the cashier may collect
// nothing while they still owe on fees he may not collect: the first ten
// named, the others counted, so that a large group's note (in a new year,
// every member's) leaves the form on the screen.
inline QString FraisNonAutorisesPour(const QStringList& eleves)
{
    constexpr int named = 10;
    return QStringLiteral("Rien à percevoir par vous pour %1 : il reste à verser sur des frais que vous n'êtes pas "
                          "autorisé à percevoir. Contactez votre administrateur pour qu'il paramètre les frais que "
                          "vous avez le droit de percevoir avec votre compte.")
        .arg(FewNamed(eleves, named).join(QStringLiteral(", ")));
}
inline const QString AucunMotifReduction = QStringLiteral(
    "Aucun motif de réduction n'est enregistré.\r\nCréez d'abord les motifs de réduction : Paramètres > "
    "Paramétrer les motifs de réduction.");
inline const QString VersementNul =
    QStringLiteral("Operation annullée.\r\nImpossible d'enregistrer un versement nul.");
inline const QString ConfirmationPremierVersement =
    QStringLiteral("Une fois ce versement validé, il ne sera plus possible de réduire les frais pour cet élève"
                   "\r\nConfirmez-vous ce versement?");
inline const QString AucunFraisOuvert = QStringLiteral("Aucun versement à enregistrer : ERORRRRRRRRRRRRRRRRRR.");
inline const QString EleveSupprime = RecordLock::DeletedElsewhere(QStringLiteral("Cet élève"))
                                     + QStringLiteral("\r\nAucun versement n'a été enregistré.");
// A payment refused because another workstation paid for him since the form
// read his totals; resteTexte is what remains now, as the form shows it.
inline QString PayeAilleurs(const QString& resteTexte)
{
    return QStringLiteral("Un autre poste a enregistré un versement pour cet élève depuis l'ouverture de ce "
                          "formulaire : rien n'a été enregistré.\r\nLe reste à payer est maintenant de ")
           + resteTexte + QStringLiteral(" ; le formulaire le montre. Vérifiez le montant puis enregistrez de nouveau.");
}
// A group payment refused because another workstation paid for some of its
// members (named in `eleves`) since the form read their totals; resteTexte is
// what the group still owes now, as the form shows it.
inline QString GroupePayeAilleurs(const QStringList& eleves, const QString& resteTexte)
{
    return QStringLiteral("Un autre poste a enregistré un versement pour %1 depuis l'ouverture de ce formulaire : "
                          "rien n'a été enregistré pour le groupe.\r\nLe reste à payer du groupe est maintenant de %2 "
                          "; le formulaire le montre. Vérifiez le montant puis enregistrez de nouveau.")
        .arg(eleves.join(QStringLiteral(", ")), resteTexte);
}
// A payment for a student suspended (or excluded) at another workstation since
// the form listed him, which lists active students only; `eleve` names him
// among a group's members, empty on his own form.
inline QString EleveSuspendu(const QString& eleve = {})
{
    return (eleve.isEmpty() ? QStringLiteral("Cet élève") : QStringLiteral("L'élève ") + eleve)
           + QStringLiteral(" a été suspendu à un autre poste depuis l'ouverture de ce formulaire : aucun versement "
                            "ne peut plus être enregistré pour lui. Rien n'a été enregistré.");
}
// A payment whose list names fees the student does not take (no valid row of
// his): their amounts would count in what he is to pay, and nothing of his
// would take money for them. The forms list only his own fees.
inline QString FraisNonPris(const QStringList& frais)
{
    return QStringLiteral("Le versement nomme des frais que cet élève ne prend pas (%1) : rien n'a été enregistré.")
        .arg(frais.join(QStringLiteral(", ")));
}
inline const QString ReductionIncorrecte = QStringLiteral("Le montant de la réduction est incorrect.");
inline const QString EchecOperation = QStringLiteral("Une erreur est survenue. Opération annulée.\r");
inline const QString EchecImpression = QStringLiteral("Une erreur est survenue lors de l'impression du reçu.\r");

inline const QString ParamReductionApresVersement =
    QStringLiteral("CALVORINE_AUTHORIZED_SCHOOL_FEES_DISCOUNT_ADD_REMOUVE_AFTER_PAYMENT");
inline const QString ParamPlusieursBanques = QStringLiteral("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK");
inline const QString ParamDeuxRecusParA4 = QStringLiteral("CALVORINE_TWO_RECEIPTS_PER_A4_PAPER");
inline const QString DroitReduction = QStringLiteral("REDUCTION_FRAIS_PAR_ELEVE");

// The student's totals on the fees the cashier may collect from him.
struct Totals {
    Cents aVerser = 0;    // catalogue amounts of the fees, before reductions
    Cents reduction = 0;  // standard instalments minus his own
    Cents dejaVerse = 0;  // paid through valid receipts
    Cents resteAVerser() const { return aVerser - dejaVerse - reduction; }
};
Totals LoadTotals(const QString& codeNiveau, const QString& matricule, const QString& listeIdFrais);

// What a payment form shows of the student before a payment: his totals and
// the fees they stand on (FeesAsShown), read by one statement, so that both
// are of one moment and the form's re-check costs no statement of its own:
// the reading of his rows his payment makes under his lock (ReadOpenFees),
// so that the form counts his totals as the payment does.
struct ShownAccount {
    Totals totals;
    FeesAsShown fees;
};
ShownAccount LoadShownAccount(const QString& codeNiveau, const QString& matricule, const QString& listeIdFrais);

// What the form says beside those totals when what the student still owes on
// all his fees (ResteDuSurSesFrais) is not what remains on the fees listed: a
// fee the cashier may not collect, or rows that differ from the catalogue
// (a fee attached since). Empty when both agree; amounts as amountText writes them.
QString ResteSurTousSesFraisTexte(const ResteDu& reste, Cents resteAVerser,
                                  const std::function<QString(Cents)>& amountText);
// Only the reduction moves when one is applied from the form.
Cents LoadReduction(const QString& matricule, const QString& listeIdFrais);

// The bank group of the form, when payments go to several banks.
struct BankEntry {
    bool active = false;
    bool banqueChoisie = false;
    bool caisse = false;  // the one chosen is the school's own cash desk
    QString reference;
};

// The bank group's refusal (BanqueManquante), empty when it passes: a bank
// must be chosen, and a deposit reference given for a bank. Money taken at the
// school's own cash desk has no bank slip: its receipt's number stands for it,
// as when payments do not go to several banks.
QString BankRefusal(const BankEntry& banque);

// The first of the save's own checks that refuses (amount above what remains,
// bank or reference missing, nothing paid), empty when they all pass.
QString SaveRefusal(Cents montant, Cents resteAVerser, const BankEntry& banque);

// Whether the cashier may take nothing from him: none of the fees he may
// collect (listeIdFrais, possibly empty) is open, while he still owes on
// another; he is then told FraisNonAutorises rather than shown a form where
// nothing remains.
bool OwesOnlyFeesNotCollectable(const QString& matricule, const QString& listeIdFrais);

// Whether a reduction may still be applied: the user holds the right, and
// reductions may change after a payment or nothing has been paid yet.
bool ReductionAllowed(bool hasRight, const QString& reductionApresVersement, Cents dejaVerse);
// Whether the first payment must be confirmed because it closes reductions.
bool AsksFirstPaymentConfirmation(const QString& reductionApresVersement, Cents dejaVerse);

// Why nothing can be recorded for him: he no longer exists (EleveSupprime),
// or he owes nothing more on the listed fees (AucunFraisOuvert); empty when
// he still owes on one of them.
QString NothingToRecord(const QString& matricule, const QString& listeIdFrais);

} // namespace PaymentEntryRules
