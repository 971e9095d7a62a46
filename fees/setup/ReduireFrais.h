#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QString>

class TCFrais;
class TCMotifReduction;

// The reduction granted to one student on one fee: what may still be taken
// off, what a reason proposes, and the save. Amounts in whole cents.
namespace ReduireFrais {

inline const QString ReductionTropGrande =
    QStringLiteral("Le montant de la réduction doit être inférieur au montant du Frais.");

// The part of the fee he has not paid: its catalogue amount less what his
// valid receipts paid on it (a reduction already granted is not deducted:
// the new one replaces it). Never below 0.
Cents MontantNonVerse(const TCFrais& frais, const QString& matricule);

// What the reason proposes, capped at the unpaid part: its value for
// "Montant variable", otherwise its rate of the fee's catalogue amount.
// Without a fee a rate proposes nothing.
Cents ReductionProposee(const TCMotifReduction& motif, const TCFrais* frais, Cents nonVerse);

// Grants the reduction in one transaction of the data module: his eleve row
// locked, the unpaid part read again (a payment recorded meanwhile lowers the
// cap), then applyReduction; once committed, one information message per
// instalment touched. A reduction above the unpaid part, or any failure,
// rolls back and raises AppError.
void Enregistrer(const TCFrais& frais, const QString& matricule, const TCMotifReduction& motif,
                 Cents reduction, const QString& login);

} // namespace ReduireFrais
