/*
 * Tests how TCDepartement finds a department by name and how it fills a combo box, using a test
 * database. addDepartment writes rows into the current year through year().
 * createOtherYear("2010/2011") makes a second year database, bd_2010_2011, so the tests can check
 * that each lookup reads only the year it is passed. expectRefusals runs each call and expects it
 * to be refused with exactly the message paired with it.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCDepartement.h"
#include "data/ui/EntityCombos.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UniteCDepartementTest : public DatabaseTest {
protected:
    void addDepartment(int num, const QString& nom)
    {
        // The two values fill the ? placeholders in order, as num and then nom.
        year("INSERT INTO departement (num, nom) VALUES (?, ?)", {num, nom});
    }
};

TEST_F(UniteCDepartementTest, FindByNomReadsTheYearGivenAndMatchesTheWholeName)
{
    addDepartment(2, "Lettres");
    createOtherYear("2010/2011");
    // Sciences exists only in the other year. The lookups below must not see it through the
    // current Year.
    year("INSERT INTO bd_2010_2011.departement (num, nom) VALUES (7, 'Sciences')");

    const auto found = TCDepartement::FindByNom(Year, "Lettres");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetNum(), 2);
    // A prefix matches nothing, so the name must be equal in full.
    EXPECT_EQ(TCDepartement::FindByNom(Year, "Lett"), nullptr);
    EXPECT_EQ(TCDepartement::FindByNom(Year, "Sciences"), nullptr);
    EXPECT_EQ(TCDepartement::FindByNom("2010/2011", "Sciences")->GetNum(), 7);
}

TEST_F(UniteCDepartementTest, ChecksComeInTheirOrderWithTheirMessage)
{
    QComboBox combo;
    combo.addItem("garde");
    // The order of the checks shows up here. A blank year and a blank name give the year message,
    // so the year is checked first. A null box with a blank year gives the null-component message,
    // so the box is checked before the year.
    expectRefusals({
        {[] { TCDepartement::FindByNom(" ", ""); }, "Vous devez passer l'annéée scolaire."},
        {[] { TCDepartement::FindByNom(Year, "  "); }, "Vous devez passer le nom du département."},
        {[] { TCDepartement::LoadCombobox(nullptr, "", false); }, "Impossible de charger un composant null."},
        {[&] { TCDepartement::LoadCombobox(&combo, " ", true); }, "Vous devez passer l'annéée scolaire."},
    });
    EXPECT_EQ(combo.count(), 1); // a refused load leaves the box alone
}

TEST_F(UniteCDepartementTest, ComboListsByNameAndSelectsTheFirstItem)
{
    addDepartment(1, "Sciences");
    addDepartment(2, "Lettres");
    QComboBox combo;
    combo.addItem("ancien");

    // With the all-item flag the box is cleared, which removes ancien. The box then holds a
    // placeholder with num -1 and the two departments, 1 + 2 = 3 items.
    TCDepartement::LoadCombobox(&combo, Year, true);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Tout les départements");
    EXPECT_EQ(Entity::ItemObject<TCDepartement>(&combo, 0)->GetNum(), -1);
    // Lettres comes before Sciences although its num is higher, so the items are sorted by name.
    EXPECT_EQ(combo.itemText(1), "Lettres");
    EXPECT_EQ(combo.currentIndex(), 0);

    TCDepartement::LoadCombobox(&combo, Year, false);
    ASSERT_EQ(combo.count(), 2);
    // Without the flag only the departments remain, and the selected item is the first by name,
    // Lettres, num 2.
    EXPECT_EQ(Entity::CurrentObject<TCDepartement>(&combo)->GetNum(), 2);

    year("DELETE FROM departement");
    // With no rows the load still clears the box, which ends with no items and index -1.
    TCDepartement::LoadCombobox(&combo, Year, false);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

} // namespace
