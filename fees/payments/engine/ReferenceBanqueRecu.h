#pragma once

#include "data/RecordAsRead.h"

#include <QString>

#include <optional>

class TCBanque;

// A change of the bank and deposit reference of one receipt, with what the
// journal row tells about it.
struct ChangementReferenceBanque {
    QString NumeroRecu;
    // The receipt's bank and reference as the dialog read them when it opened.
    std::optional<RecordAsRead> Lu;
    QString NouvelleReference;
    QString AncienneReference; // as shown; the journal names the one stored
    const TCBanque* Banque = nullptr;
    QString Matricule;
    QString NomsPrenoms;
    QString MontantDuVersement; // as the list shows it
};

namespace ReferenceBanqueRecu {

inline const int LongueurMax = 10;
inline const QString ReferenceVide = QStringLiteral("Veuillez saisir le numéro de quitancier.");
inline const QString ReferenceIncorrecte =
    QStringLiteral("Le numéro de référence ne doit contenir que des chiffres (10 au plus).");

// A deposit reference typed by the user is made of one to ten digits.
bool EstValide(const QString& reference);
// A reference may be saved when it is valid or when it is the receipt's stored
// one left as it was: receipts saved without the several-banks option carry
// their own number ("00042/12"), others free text from the payment form, and
// changing only the bank must keep it.
bool EstAcceptee(const QString& reference, const QString& referenceStockee);

// The receipt's bank and reference as stored now, for the dialog to show and
// the save to compare; none when there is no such receipt.
std::optional<RecordAsRead> Lire(const QString& numeroRecu);

// Records the new bank and reference on the receipt and writes the journal
// row, inside the caller's transaction. Refuses (AppError) a changed reference
// that is not one to ten digits, a receipt that does not exist or changed at
// another desk since Lu was read, and a missing bank.
void Enregistrer(const ChangementReferenceBanque& changement, const QString& login);

} // namespace ReferenceBanqueRecu
