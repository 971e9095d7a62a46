/*
 * Tests TCExamen's lookups by name and by id, its combo loader and its argument checks. It uses
 * addExam from the shared school-structure fixture, which returns the new exam's id.
 */
#include "data/SchoolStructureTest.h"
#include "data/entities/UniteCExamen.h"
#include "data/ui/EntityCombos.h"

namespace {

using UniteCExamenTest = SchoolStructureTest;

TEST_F(UniteCExamenTest, FindersGiveTheExamOrNone)
{
    const int bepc = addExam("BEPC");
    EXPECT_EQ(TCExamen::FindByNom("BEPC", Year)->GetId(), bepc);
    EXPECT_EQ(TCExamen::FindByNom("Probatoire", Year), nullptr);
    EXPECT_EQ(TCExamen::FindByID(bepc, Year)->GetNom(), "BEPC");
    // Ids 0 and -1 give no exam rather than a refusal.
    EXPECT_EQ(TCExamen::FindByID(0, Year), nullptr);
    EXPECT_EQ(TCExamen::FindByID(-1, Year), nullptr);
}

TEST_F(UniteCExamenTest, ComboListsExamsByNumberWithNothingSelected)
{
    addExam("Probatoire");
    addExam("BEPC");
    QComboBox combo;
    combo.addItem("ancien");
    // This loader clears the box, which removes ancien. It lists exams in the order they were
    // added, Probatoire first, and selects nothing.
    TCExamen::LoadComboboxExamen(&combo, Year);
    EXPECT_EQ(itemTexts(combo), QStringList({"Probatoire", "BEPC"}));
    EXPECT_EQ(combo.currentIndex(), -1);
    // The item object can be copied, and its Nom field can be read directly.
    const TCExamen copy(*Entity::ItemObject<TCExamen>(&combo, 1));
    EXPECT_EQ(copy.Nom, "BEPC");
}

TEST_F(UniteCExamenTest, BlankArgumentsAreRefusedWithTheirMessage)
{
    const QString yearMessage = "Vous devez passer l'annéée scolaire.";
    // A year that is empty or only spaces gives the same year message in the three calls that take
    // a year.
    expectRefusals({
        {[] { TCExamen::FindByNom(" ", Year); },
         "Vous devez passer le nom de la série en paramètre."},
        {[] { TCExamen::FindByNom("BEPC", ""); }, yearMessage},
        {[] { TCExamen::FindByID(1, "  "); }, yearMessage},
        {[] { TCExamen::LoadComboboxExamen(nullptr, Year); },
         "Impossible de charger un composant null."},
        {[] {
             QComboBox c;
             TCExamen::LoadComboboxExamen(&c, "");
         },
         yearMessage},
    });
}

} // namespace
