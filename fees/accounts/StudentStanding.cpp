#include "fees/accounts/StudentStanding.h"
#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"
#include "data/entities/UniteCEleve.h"

void SetStudentStanding(const QString& matricule, bool enRegle, Cents montantVerseChange)
{
    // Never outside the transaction that records or cancels the receipt.
    TransactionGuard::RequireWritten(KVDataModule->Year().run(
        QStringLiteral("UPDATE Eleve SET en_regle = ?, montant_verse = montant_verse + ? WHERE mat = ? AND ")
            + TransactionGuard::Condition,
        {enRegle ? QStringLiteral("1") : QStringLiteral("0"), FromCents(montantVerseChange), matricule}));
}

void SetStudentStandingFromRows(const QString& matricule, Cents montantVerseChange)
{
    // His rows are exact to the cent: "zero or less" needs no rounding here.
    QVariantList values = TCEleve::ResteDuValues(matricule);
    values << FromCents(montantVerseChange) << matricule;
    TransactionGuard::RequireWritten(KVDataModule->Year().run(
        QStringLiteral("UPDATE Eleve SET en_regle = IF(") + TCEleve::ResteDuSql()
            + QStringLiteral(" <= 0, '1', '0'), montant_verse = montant_verse + ? WHERE mat = ? AND ")
            + TransactionGuard::Condition,
        values));
}
