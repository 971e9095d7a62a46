#include "data/entities/UniteCRecuFrais.h"

#include <gtest/gtest.h>

namespace {

// The payment routines pass the reduction before the three amounts; each
// value must come back from its own getter.
TEST(UniteCRecuFraisTest, TheReductionIsTakenBeforeTheThreeAmounts)
{
    const TCRecu_Frais ligne("00042/12", 7, 5000.0, 20000.0, 15000.0, 10000.0);
    EXPECT_EQ(ligne.GetNumero_Recu(), "00042/12");
    EXPECT_EQ(ligne.GetId_Frais_Niveau(), 7);
    EXPECT_EQ(ligne.GetReduction(), 5000.0);
    EXPECT_EQ(ligne.GetMontant_Deja_Verse(), 20000.0);
    EXPECT_EQ(ligne.GetMontant_Du_Versement(), 15000.0);
    EXPECT_EQ(ligne.GetSolde(), 10000.0);
}

} // namespace
