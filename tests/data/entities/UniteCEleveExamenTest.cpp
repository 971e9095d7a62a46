#include "data/entities/UniteCEleveExamen.h"

#include <gtest/gtest.h>

namespace {

// The candidacy lists keep their own copies of the exam and the series; the
// candidacy itself refers to the objects it is given and copies none of them.
TEST(UniteCEleveExamenTest, ACandidacyRefersToTheObjectsItIsGiven)
{
    auto eleve = std::make_shared<TCEleve>("E001", "MBARGA", "Paul", "0", "1", "M");
    auto examen = std::make_shared<TCExamen>(2, "BEPC");
    auto serie = std::make_shared<TCSerie>(5, "A4");
    TCEleveExamen candidature(9, eleve, examen, serie, "A", "ESP", "");

    EXPECT_EQ(candidature.GetEleve(), eleve);
    EXPECT_EQ(candidature.GetExamen(), examen);
    EXPECT_EQ(candidature.GetSerie(), serie);
    EXPECT_EQ(candidature.GetEPS(), "A");
    EXPECT_EQ(candidature.GetEpreuveFacultative1(), "ESP");

    examen->SetNom("Probatoire");
    EXPECT_EQ(candidature.GetExamen()->GetNom(), "Probatoire");
}

} // namespace
