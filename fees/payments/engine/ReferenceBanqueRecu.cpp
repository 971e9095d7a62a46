/*
 * Validates and saves a change of one receipt's bank and deposit reference. Lire reads the stored
 * pair for the dialog. Enregistrer later runs under SaveCall and checks that the receipt is
 * unchanged since that read and that the chosen bank still exists. It then locks the row, checks
 * the reference, writes it through UpdateReferenceBanqueRecu and journals the change.
 */
#include "fees/payments/engine/ReferenceBanqueRecu.h"

#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/entities/UniteCBanque.h"
#include "fees/payments/engine/PaymentRecords.h"
#include "platform/sql/AppError.h"

#include <QRegularExpression>

namespace ReferenceBanqueRecu {

bool EstValide(const QString& reference)
{
    // The pattern is anchored at both ends: "0012345" passes, while "", "12-34" and any
    // eleven-digit reference fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(reference).hasMatch();
}

bool EstAcceptee(const QString& reference, const QString& referenceStockee)
{
    // A stored reference left as it stands passes even when it fails EstValide, such as
    // "00042/12".
    return reference == referenceStockee || EstValide(reference);
}

std::optional<RecordAsRead> Lire(const QString& numeroRecu)
{
    return RecordAsRead::Find({QStringLiteral("recu"), QStringLiteral("numero"), numeroRecu,
                               QStringLiteral("Numéro de reçu invalide.")},
                              {QStringLiteral("numero_quitancier"), QStringLiteral("id_banque")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("la banque ou le numéro de quittancier "
                                                                            "de ce reçu")));
}

void Enregistrer(const ChangementReferenceBanque& changement, const QString& login)
{
    SaveCall(Write::ReceiptBankReference, login).Run([&](GuardedWrite& guard) {
        // Without the read made when the dialog opened there is nothing to compare against, so the
        // save is refused.
        if (!changement.Lu)
            throw AppError(QStringLiteral("Numéro de reçu invalide."));
        // The receipt as the dialog read it (locked), then the bank chosen,
        // which may have been deleted since the dialog opened.
        guard.Replacing(*changement.Lu);
        if (changement.Banque)
            guard.Naming(SchoolRecord::Bank(changement.Banque->GetID()));
        guard.Enter();
        // FOR UPDATE holds the row until the caller's transaction ends, so the reference checked
        // here, and the old one the journal names, are those this write replaces.
        const SqlResult recu = KVDataModule->Year().run(
            QStringLiteral("SELECT numero, numero_quitancier FROM recu WHERE numero = ? FOR UPDATE"),
            {changement.NumeroRecu});
        if (recu.isEmpty())
            throw AppError(QStringLiteral("Numéro de reçu invalide."));
        // The dialog lets only digits be typed; a reference pasted or set otherwise
        // is checked here too, against what the receipt holds under its lock.
        if (!EstAcceptee(changement.NouvelleReference, recu.text(QStringLiteral("numero_quitancier"))))
            throw AppError(ReferenceIncorrecte);
        // A null bank or blank reference throws there before the UPDATE, so nothing is written or
        // journaled.
        UpdateReferenceBanqueRecu(changement.NumeroRecu, changement.NouvelleReference, changement.Banque);
        JournalWriter::UpdateJournal(
            login,
            QStringLiteral("Modification du numéro de quitancier du recu de versement N° : ") + changement.NumeroRecu
                + QStringLiteral(", Ancien N° de quitancier : ") + recu.text(QStringLiteral("numero_quitancier"))
                + QStringLiteral(", Nouveau N° de quitancier : ") + changement.NouvelleReference
                + QStringLiteral(" de l'élève [") + changement.Matricule + QStringLiteral("->")
                + changement.NomsPrenoms + QStringLiteral("] -- Montant  ") + changement.MontantDuVersement,
            QStringLiteral("4"), QStringLiteral("3"));
    });
}

} // namespace ReferenceBanqueRecu
