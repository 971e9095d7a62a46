#pragma once

#include "data/RecordAsRead.h"
#include "fees/accounts/MoneyCents.h"

#include <QString>

#include <optional>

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

// His reduction on the fee (amount and reason, or none yet) as the form
// shows it, read when the fee is chosen: the save compares it under his lock,
// so that a reduction another desk granted meanwhile is not overwritten
// unseen. None when he is gone.
std::optional<RecordAsRead> ReductionLue(int idFrais, const QString& matricule);

// Grants the reduction in one transaction of the data module: the account's
// right as stored, his reduction as read (his eleve row locked), the fee still
// on his level and the reason still there, the unpaid part read again (a
// payment recorded meanwhile lowers the cap), then applyReduction; once
// committed, one information message per instalment touched. A reduction
// above the unpaid part, or any failure, rolls back and raises AppError.
void Enregistrer(const TCFrais& frais, const QString& matricule, const TCMotifReduction& motif,
                 Cents reduction, const QString& login, const RecordAsRead& reductionLue);

} // namespace ReduireFrais
