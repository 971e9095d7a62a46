#include "fees/accounts/StudentStanding.h"
#include "data/KVDataModuleU.h"

void SetStudentStanding(const QString& matricule, bool enRegle, Cents montantVerseChange)
{
    KVDataModule->Year().run(
        QStringLiteral("UPDATE Eleve SET en_regle = ?, montant_verse = montant_verse + ? WHERE mat = ?"),
        {enRegle ? QStringLiteral("1") : QStringLiteral("0"), FromCents(montantVerseChange), matricule});
}
