/*
 * Tests for the section combo and the section finders. Sections are read together with their
 * language row, and a section whose language row is missing is dropped from the combo and from
 * every lookup. Code and label lookups ignore case and return null when nothing matches. They
 * refuse with a message when two rows match, or when an argument is blank or out of range. Copies
 * own their language object.
 */
#include "data/SchoolStructureTest.h"
#include "support/YearBeforeItsKey.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"

namespace {

// Adds a French and an English language before each test and keeps their ids so that sections can
// point at them.
class UniteCSectionTest : public SchoolStructureTest {
protected:
    void SetUp() override
    {
        SchoolStructureTest::SetUp();
        french = addLanguage("FR", "Français");
        english = addLanguage("EN", "Anglais");
    }
    int french = 0;
    int english = 0;
};

TEST_F(UniteCSectionTest, ComboListsSectionsByCodeWithTheirLanguageAndSelectsNothing)
{
    addSection("FRA", "Francophone", french);
    addSection("ANG", "Anglophone", english);
    // No language has id 999, so this section only shows that a missing language row keeps a
    // section out of the combo.
    addSection("ORP", "Orpheline", 999); // its language row is missing
    QComboBox combo;
    combo.addItem("ancien");
    TCSection::LoadCombobox(&combo, Year, true);
    // The orphan section is absent, and "Anglophone" (code ANG) is listed before "Francophone"
    // (code FRA); the old item is gone.
    EXPECT_EQ(itemTexts(combo), QStringList({"Toutes les sections", "Anglophone", "Francophone"}));
    // Unlike the room loader, this loader leaves nothing selected even when it has loaded items.
    EXPECT_EQ(combo.currentIndex(), -1);

    const auto all = Entity::ItemObject<TCSection>(&combo, 0);
    EXPECT_EQ(all->GetId(), 0);
    EXPECT_EQ(all->GetCode(), "Toutes");
    // The "all" entry has id 0, code "Toutes" and no language object, so callers must check the
    // language for null.
    EXPECT_EQ(all->GetLangue(), nullptr);
    const auto anglophone = Entity::ItemObject<TCSection>(&combo, 1);
    ASSERT_TRUE(anglophone->GetLangue());
    EXPECT_EQ(anglophone->GetLangue()->GetCode(), "EN");

    TCSection::LoadCombobox(&combo, Year, false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Anglophone", "Francophone"}));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(UniteCSectionTest, LookupsIgnoreCaseAndRefuseTwoMatches)
{
    const int francophone = addSection("FRA", "Francophone", french);
    addSection("ORP", "Orpheline", 999);

    // The lowercase "fra" still finds the section stored as "FRA", and the result carries its
    // language row.
    const auto byCode = TCSection::FindByCode("fra", Year);
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->GetId(), francophone);
    EXPECT_EQ(byCode->GetLangue()->GetLibelle(), "Français");
    EXPECT_EQ(TCSection::FindByLibelle("FRANCOPHONE", Year)->GetCode(), "FRA");
    EXPECT_EQ(TCSection::FindById(francophone, Year)->GetLibelle(), "Francophone");
    EXPECT_EQ(TCSection::FindByLangue(french, Year)->GetCode(), "FRA");
    // No section uses English, so the lookup returns null rather than raising an error.
    EXPECT_EQ(TCSection::FindByLangue(english, Year), nullptr);
    // A section whose language row is missing is found by no lookup.
    EXPECT_EQ(TCSection::FindByCode("ORP", Year), nullptr);

    // The YearBeforeItsKey object lives until the end of the test, around the insertion of a
    // second section whose code differs from FRA only in case.
    const YearBeforeItsKey upgradeNotLoaded("section", "section_code", "code");
    // "Fra" matches "FRA" when case is ignored and shares the French language, so both the code
    // lookup and the language lookup now find two rows and refuse rather than pick one.
    addSection("Fra", "Bilingue", french);
    expectRefusals({
        {[] { TCSection::FindByCode("FRA", Year); }, "Impossible de renvoyer un résultat unique."},
        {[this] { TCSection::FindByLangue(french, Year); },
         "Impossible de renvoyer un résultat unique."},
    });
}

// Each blank argument is refused with its own text. A year of " ", "\t" or "" counts as blank, and
// an id of 0 or a language of -1 is refused too.
TEST_F(UniteCSectionTest, BlankArgumentsAreRefusedWithTheirMessage)
{
    const QString yearMessage = "Vous devez indiquer l'année scolaire.";
    expectRefusals({
        {[] { TCSection::LoadCombobox(nullptr, Year, true); },
         "Impossible de charger un composant null"},
        {[] {
             // The box is created inside the lambda, so this case passes a valid box with a blank
             // year and reaches the year check.
             QComboBox c;
             TCSection::LoadCombobox(&c, " ", true);
         },
         yearMessage},
        {[] { TCSection::FindById(0, Year); }, "Vous devez indiquer l'identifiant de la section."},
        {[] { TCSection::FindById(1, "\t"); }, yearMessage},
        {[] { TCSection::FindByCode("  ", Year); }, "Vous devez indiquer le code de la section."},
        {[] { TCSection::FindByLibelle("", Year); }, "Vous devez indiquer le libellé."},
        {[] { TCSection::FindByLangue(-1, Year); }, "Vous devez indiquer la langue."},
        {[] { TCSection::FindByLangue(1, ""); }, yearMessage},
    });
}

TEST_F(UniteCSectionTest, ReadsTheYearGivenAndCopiesHoldTheirOwnLanguage)
{
    addSection("FRA", "Francophone", french);
    createOtherYear("2010/2011");
    // The finder reads only the year it is given: a section added to the current year is not found
    // in the other year's database.
    EXPECT_EQ(TCSection::FindByCode("FRA", "2010/2011"), nullptr);

    const auto section = TCSection::FindByCode("FRA", Year);
    const TCSection copy(*section);
    ASSERT_TRUE(copy.GetLangue());
    // The copy holds a language object at a different address with the same code, so destroying
    // the original does not leave the copy pointing at freed memory.
    EXPECT_NE(copy.GetLangue(), section->GetLangue());
    EXPECT_EQ(copy.GetLangue()->GetCode(), "FR");
    // A section built from a code, a label and no language has id 0 until it is stored.
    EXPECT_EQ(TCSection(copy.GetCode(), copy.GetLibelle(), nullptr).GetId(), 0);
}

} // namespace
