/*
 * Tests the student-group entity against a year database. The year() helper runs SQL there, and
 * addGroup inserts a group and returns the id the database gave it. The tests cover lookup by id,
 * the order in which bad arguments are refused, and how the combo loader fills and empties a
 * QComboBox.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/ui/EntityCombos.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UniteCGroupeEleveTest : public DatabaseTest {
protected:
    // Takes the id from the insert result rather than assuming one, so the tests do not depend on
    // how the table numbers its rows.
    int addGroup(const QString& nom)
    {
        return year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES (?)", {nom})
            .lastInsertId.toInt();
    }
};

TEST_F(UniteCGroupeEleveTest, FindByIdGivesTheGroupOrNone)
{
    const int id = addGroup("Fratrie Mbarga");
    const auto found = TCGroupeEleve::FindByID(id, Year);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetID(), id);
    EXPECT_EQ(found->GetNom(), "Fratrie Mbarga");
    // Id 0 matches no row and gives nullptr instead of an error; only the unset id -1 is refused,
    // as the next test shows.
    EXPECT_EQ(TCGroupeEleve::FindByID(0, Year), nullptr);
    // A group built from a name alone has not been stored and carries -1, the same id the
    // all-groups entry uses below.
    EXPECT_EQ(TCGroupeEleve(QStringLiteral("Nouveau")).GetID(), -1);
}

TEST_F(UniteCGroupeEleveTest, BadArgumentsAreRefusedInOrderWithTheirMessage)
{
    expectRefusals({
        // The unset id is refused before the year is looked at.
        {[] { TCGroupeEleve::FindByID(-1, ""); }, "Vous devez indiquer l'ID du groupe d'lélève."},
        {[] { TCGroupeEleve::FindByID(1, "  "); }, "Vous devez passer l'annéée scolaire."},
        {[] { TCGroupeEleve::LoadComboboxGoupeEleve(nullptr, "", false); },
         "Impossible de charger un composant null."},
        {[] {
             QComboBox combo;
             // A year made only of a tab counts as blank, like the spaces in the case before.
             TCGroupeEleve::LoadComboboxGoupeEleve(&combo, "\t", false);
         },
         "Vous devez passer l'annéée scolaire."},
    });
}

TEST_F(UniteCGroupeEleveTest, ComboReplacesItsItemsWithTheGroupsByName)
{
    addGroup("Internat");
    addGroup("Fratrie Mbarga");
    QComboBox combo;
    combo.addItem("ancien");
    // Passing true puts an all-groups entry ahead of the groups, which come sorted by name. The
    // old "ancien" item is dropped, so the count is 1 + 2 = 3.
    TCGroupeEleve::LoadComboboxGoupeEleve(&combo, Year, true);

    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Tous les groupes");
    EXPECT_EQ(Entity::ItemObject<TCGroupeEleve>(&combo, 0)->GetID(), -1);
    EXPECT_EQ(combo.itemText(1), "Fratrie Mbarga");
    EXPECT_EQ(combo.itemText(2), "Internat");
    EXPECT_EQ(combo.currentIndex(), 0);

    TCGroupeEleve::FreeComboboxGoupeEleve(&combo);
    EXPECT_EQ(combo.count(), 0);
    year("DELETE FROM groupeeleve");
    TCGroupeEleve::LoadComboboxGoupeEleve(&combo, Year, false);
    // With no rows and no all-groups entry the box stays empty, so nothing can be selected.
    EXPECT_EQ(combo.currentIndex(), -1);
}

} // namespace
