#include "fees/accounts/StudentStanding.h"
#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"

void SetStudentStanding(const QString& matricule, bool enRegle, Cents montantVerseChange)
{
    // Never outside the transaction that records or cancels the receipt.
    TransactionGuard::RequireWritten(KVDataModule->Year().run(
        QStringLiteral("UPDATE Eleve SET en_regle = ?, montant_verse = montant_verse + ? WHERE mat = ? AND ")
            + TransactionGuard::Condition,
        {enRegle ? QStringLiteral("1") : QStringLiteral("0"), FromCents(montantVerseChange), matricule}));
}
