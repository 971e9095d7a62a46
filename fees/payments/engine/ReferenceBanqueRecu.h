#pragma once

#include <QString>

class TCBanque;

// A change of the bank and deposit reference of one receipt, with what the
// journal row tells about it.
struct ChangementReferenceBanque {
    QString NumeroRecu;
    QString NouvelleReference;
    QString AncienneReference;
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

// A deposit reference is made of one to ten digits.
bool EstValide(const QString& reference);

// Records the new bank and reference on the receipt and writes the journal
// row, inside the caller's transaction. Refuses (AppError) a reference that
// is not one to ten digits, a receipt that does not exist and a missing bank.
void Enregistrer(const ChangementReferenceBanque& changement, const QString& login);

} // namespace ReferenceBanqueRecu
