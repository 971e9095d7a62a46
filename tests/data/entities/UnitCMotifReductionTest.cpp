/*
 * Tests TCMotifReduction against rows that each test inserts into motif_reduction through the
 * DatabaseTest fixture. The tests cover loading a combo box, looking a reason up by id, refusing
 * bad arguments, and equality. The loader attaches an entity object to each combo item, and the
 * tests read those objects back with Entity::ItemObject to check their fields.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/ui/EntityCombos.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UnitCMotifReductionTest : public DatabaseTest {
protected:
    // Inserts one reason with its value given as text and returns the generated id, so a test can
    // build both a known id and an unknown one from it.
    int addReason(const QString& motif, const QString& type, const QString& valeur)
    {
        return year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) "
                    "VALUES (?, ?, ?)",
                    {motif, type, valeur})
            .lastInsertId.toInt();
    }
};

TEST_F(UnitCMotifReductionTest, ComboAddsEveryReasonByNameAfterTheAllItem)
{
    addReason("Orphelin", "Pourcentage", "0.5");
    addReason("Enfant du personnel", "Montant variable", "25000");
    QComboBox combo;
    combo.addItem("ancien");
    // The box already holds "ancien" and ends with 4 items, so this loader appends without
    // clearing. It adds "Tout" first, then the reasons sorted by name, and leaves the selection on
    // the old first item.
    TCMotifReduction::LoadComboBox(&combo, Year, true);

    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), "ancien");
    EXPECT_EQ(combo.itemText(1), "Tout");
    EXPECT_EQ(combo.itemText(2), "Enfant du personnel");
    EXPECT_EQ(combo.itemText(3), "Orphelin");
    EXPECT_EQ(combo.currentIndex(), 0);

    // The "Tout" item carries sentinel values (id -1, both texts "Tout", value -1.0) so callers
    // can tell it apart from a stored reason.
    const auto all = Entity::ItemObject<TCMotifReduction>(&combo, 1);
    EXPECT_EQ(all->GetId(), -1);
    EXPECT_EQ(all->GetMotif(), "Tout");
    EXPECT_EQ(all->GetTypeReduction(), "Tout");
    EXPECT_EQ(all->GetValeurReduction(), -1.0);
    const auto orphelin = Entity::ItemObject<TCMotifReduction>(&combo, 3);
    EXPECT_EQ(orphelin->GetTypeReduction(), "Pourcentage");
    EXPECT_DOUBLE_EQ(orphelin->GetValeurReduction(), 0.5);

    // With the table emptied and no "Tout" item, the box stays empty and nothing is selected, so
    // the index is -1.
    year("DELETE FROM motif_reduction");
    QComboBox empty;
    TCMotifReduction::LoadComboBox(&empty, Year, false);
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST_F(UnitCMotifReductionTest, FindByIdGivesTheReasonOrNone)
{
    const int id = addReason("Orphelin", "Pourcentage", "0.25");
    const auto found = TCMotifReduction::FindByID(id, Year);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetMotif(), "Orphelin");
    EXPECT_DOUBLE_EQ(found->GetValeurReduction(), 0.25);
    // Id 0 and an id one past the only inserted row both return nullptr rather than throwing.
    EXPECT_EQ(TCMotifReduction::FindByID(0, Year), nullptr);
    EXPECT_EQ(TCMotifReduction::FindByID(id + 1, Year), nullptr);
}

TEST_F(UnitCMotifReductionTest, FindByIdRefusesTheUnsetIdBeforeTheYear)
{
    // The first case passes both an unset id and a blank year and expects the id message, so the
    // id is checked before the year. A year made only of whitespace counts as blank.
    expectRefusals({
        {[] { TCMotifReduction::FindByID(-1, ""); },
         "Vous devez indiquer l'identifiant du motif de réduction."},
        {[] { TCMotifReduction::FindByID(1, " \t "); }, "Vous devez passer l'annéée scolaire."},
        {[] { TCMotifReduction::LoadComboBox(nullptr, Year, false); },
         "Impossible de charger un composant null."},
    });
}

TEST_F(UnitCMotifReductionTest, ReasonsAreTheSameById)
{
    const TCMotifReduction a(4, "Orphelin", "Pourcentage", 0.5);
    // Shares id 4 with a but differs in every other field.
    const TCMotifReduction renamed(4, "Orphelins", "Montant variable", 100);
    const TCMotifReduction other(5, "Orphelin", "Pourcentage", 0.5);
    // Equals compares ids only, and a null argument gives false.
    EXPECT_TRUE(a.Equals(&renamed));
    EXPECT_FALSE(a.Equals(&other));
    EXPECT_FALSE(a.Equals(nullptr));
}

} // namespace
