#include "fees/payments/engine/ReferenceBanqueRecu.h"

#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "fees/payments/engine/PaymentRecords.h"
#include "platform/sql/AppError.h"

#include <QRegularExpression>

namespace ReferenceBanqueRecu {

bool EstValide(const QString& reference)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(reference).hasMatch();
}

void Enregistrer(const ChangementReferenceBanque& changement, const QString& login)
{
    // The dialog lets only digits through; a reference pasted or set otherwise
    // is checked here too, before anything is written.
    if (!EstValide(changement.NouvelleReference))
        throw AppError(ReferenceIncorrecte);
    const bool exists = !KVDataModule->Year()
                             .run(QStringLiteral("SELECT numero FROM recu WHERE numero = ? FOR UPDATE"),
                                  {changement.NumeroRecu})
                             .isEmpty();
    if (!exists)
        throw AppError(QStringLiteral("Numéro de reçu invalide."));
    UpdateReferenceBanqueRecu(changement.NumeroRecu, changement.NouvelleReference, changement.Banque);
    JournalWriter::UpdateJournal(
        login,
        QStringLiteral("Modification du numéro de quitancier du recu de versement N° : ") + changement.NumeroRecu
            + QStringLiteral(", Ancien N° de quitancier : ") + changement.AncienneReference
            + QStringLiteral(", Nouveau N° de quitancier : ") + changement.NouvelleReference
            + QStringLiteral(" de l'élève [") + changement.Matricule + QStringLiteral("->")
            + changement.NomsPrenoms + QStringLiteral("] -- Montant  ") + changement.MontantDuVersement,
        QStringLiteral("4"), QStringLiteral("3"));
}

} // namespace ReferenceBanqueRecu
