#include "fees/accounts/StudentStanding.h"
#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"
#include "data/entities/UniteCEleve.h"

namespace {

// en_regle as the SQL expression given, whose values come first, and
// montant_verse moved; never outside the transaction that records or cancels
// the receipt.
void writeStanding(const QString& enRegleSql, QVariantList values, const QString& matricule, Cents montantVerseChange)
{
    values << FromCents(montantVerseChange) << matricule;
    TransactionGuard::RequireWritten(KVDataModule->Year().run(
        QStringLiteral("UPDATE Eleve SET en_regle = ") + enRegleSql
            + QStringLiteral(", montant_verse = montant_verse + ? WHERE mat = ? AND ") + TransactionGuard::Condition,
        values));
}

} // namespace

void SetStudentStanding(const QString& matricule, bool enRegle, Cents montantVerseChange)
{
    writeStanding(QStringLiteral("?"), {enRegle ? QStringLiteral("1") : QStringLiteral("0")}, matricule,
                  montantVerseChange);
}

void SetStudentStandingFromRows(const QString& matricule, Cents montantVerseChange)
{
    // His rows are exact to the cent: "zero or less" needs no rounding here.
    writeStanding(QStringLiteral("IF(") + TCEleve::ResteDuSql() + QStringLiteral(" <= 0, '1', '0')"),
                  TCEleve::ResteDuValues(matricule), matricule, montantVerseChange);
}
