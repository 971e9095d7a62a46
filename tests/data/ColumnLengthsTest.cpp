#include "data/ColumnLengths.h"
#include "support/DatabaseTest.h"

namespace {

class ColumnLengthsTest : public DatabaseTest {};

// What a form's field may take is what the year database's column holds: a
// TEXT as many characters as its bytes hold at their widest, a number no
// more than its type's range, its decimals beyond the entry's cut off.
TEST_F(ColumnLengthsTest, TextsAndNumbersAreLimitedToWhatTheirColumnsHold)
{
    EXPECT_EQ(ColumnLengths::Of(QStringLiteral("configuration.civilite_responsable")), 20);
    EXPECT_EQ(ColumnLengths::Of(QStringLiteral("Personne.Nom")), 100);
    EXPECT_EQ(ColumnLengths::Of(QStringLiteral("personne.adr")), 65535 / 4);
    EXPECT_EQ(ColumnLengths::Of(QStringLiteral("frais.montant")), 0);
    EXPECT_EQ(ColumnLengths::Of(QStringLiteral("personne.absente")), 0);

    const struct {
        const char* column;
        int decimals;
        qint64 largest;
    } numbers[] = {
        {"frais.montant", 2, 999999999999999LL},          // DECIMAL(15,2): 9 999 999 999 999,99
        {"frais.montant", 0, 9999999999999LL},
        {"motif_reduction.valeurreduction", 4, 999999999999999LL},  // DECIMAL(15,4)
        {"motif_reduction.valeurreduction", 2, 9999999999999LL},
        {"classe.min_coefficient", 3, 9999990LL},          // DECIMAL(6,2) typed with 3 decimals
        {"frais.priorite", 0, 2147483647LL},               // INT
        {"salle.capacite", 2, 214748364700LL},
        {"personne.nom", 0, 0},                            // a text
        {"frais.absente", 0, 0},
    };
    for (const auto& number : numbers)
        EXPECT_EQ(ColumnLengths::LargestScaled(QLatin1String(number.column), number.decimals), number.largest)
            << number.column << " with " << number.decimals << " decimals";
}

} // namespace
