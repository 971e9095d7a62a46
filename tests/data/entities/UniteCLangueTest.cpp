/*
 * Tests the language entity. addLanguage writes code and label rows into the year database. The
 * tests check lookup by code ignoring case, the error raised when two rows match, the refusal of
 * blank arguments, and how the combo loader fills a box.
 */
#include "data/DataTestSupport.h"
#include "support/YearBeforeItsKey.h"
#include "data/entities/UniteCLangue.h"
#include "data/ui/EntityCombos.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UniteCLangueTest : public DatabaseTest {
protected:
    void addLanguage(const QString& code, const QString& libelle)
    {
        year("INSERT INTO langue (code, libelle) VALUES (?, ?)", {code, libelle});
    }
};

TEST_F(UniteCLangueTest, FindByCodeIgnoresCaseAndRefusesTwoMatches)
{
    addLanguage("EN", "Anglais");
    // The row is stored as "EN" and found with "en", so the code comparison ignores case.
    const auto found = TCLangue::FindByCode("en", Year);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetLibelle(), "Anglais");
    EXPECT_EQ(TCLangue::FindByCode("FR", Year), nullptr);

    // While this object is held, the "En" insert below goes through, so two rows match "EN" once
    // case is ignored.
    const YearBeforeItsKey upgradeNotLoaded("langue", "langue_code", "code");
    addLanguage("En", "English");
    try {
        TCLangue::FindByCode("EN", Year);
        // Reached only if the lookup returns without throwing.
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Impossible de renvoyer un résultat unique.");
    }
}

TEST_F(UniteCLangueTest, BlankArgumentsAreRefusedWithTheirMessage)
{
    // Each pair is a call and the exact message it must fail with.
    expectRefusals({
        {[] { TCLangue::FindByCode(" \t", Year); }, "Vous devez passer le code en paramètre."},
        {[] { TCLangue::FindByCode("EN", "   "); }, "Vous devez passer l'annéée scolaire."},
        {[] { TCLangue::FindByLibelle("", Year); }, "Vous devez indiquer le libellé."},
        {[] { TCLangue::FindById(Year, 0); }, "Vous devez passer l'identifiant en paramètre."},
        {[] { TCLangue::LoadComboboxLangue(nullptr, Year); }, "Impossible de charger un composant null."},
    });
}

TEST_F(UniteCLangueTest, ComboListsByLabelWithNothingSelectedAndReadsTheYearGiven)
{
    addLanguage("FR", "Français");
    addLanguage("EN", "Anglais");
    QComboBox combo;
    combo.addItem("ancien");
    // The old item is replaced, and the rows come sorted by label: "Anglais" comes before
    // "Français", so the French row is at index 1.
    TCLangue::LoadComboboxLangue(&combo, Year);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Anglais");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(Entity::ItemObject<TCLangue>(&combo, 1)->GetCode(), "FR");

    // Qualified by the year database: another year's database is not read.
    EXPECT_THROW(TCLangue::LoadComboboxLangue(&combo, "1990/1991"), AppError);
}

} // namespace
