/*
 * Tests for the room combo loader. Each load replaces what the box held, lists rooms by name and
 * selects the first item. With the flag set, an "all rooms" entry comes first, carrying id 0 and
 * 100 places. A null box or a blank year is refused with its own message.
 */
#include "data/SchoolStructureTest.h"
#include "data/entities/UniteCSalle.h"
#include "data/ui/EntityCombos.h"

namespace {

using UniteCSalleTest = SchoolStructureTest;

TEST_F(UniteCSalleTest, ComboListsRoomsByNameAfterTheAllOptionAndSelectsTheFirst)
{
    addRoom("Salle B", 40, "Bâtiment B");
    // A room added without a description comes back with an empty description, not a null or
    // placeholder text.
    addRoom("Salle A", 60); // no description
    QComboBox combo;
    // This leftover item is gone after the load, which shows the loader empties the box before
    // filling it.
    combo.addItem("ancien");
    TCSalle::LoadComboboxSalle(&combo, Year, true);
    // "Salle A" is listed before "Salle B" although it was added second, so the list is sorted by
    // name and not by insertion.
    EXPECT_EQ(itemTexts(combo), QStringList({"(Toute les Salles)", "Salle A", "Salle B"}));
    EXPECT_EQ(combo.currentIndex(), 0);

    const auto all = Entity::ItemObject<TCSalle>(&combo, 0);
    EXPECT_EQ(all->GetId(), 0);
    EXPECT_EQ(all->GetDescription(), "(Toute les Salles)");
    // The "all" entry reports 100 places; this is a fixed value of that entry, not a sum of the
    // rooms' 40 and 60.
    EXPECT_EQ(all->GetNombreDePlace(), 100);
    const auto salleA = Entity::ItemObject<TCSalle>(&combo, 1);
    EXPECT_EQ(salleA->GetNombreDePlace(), 60);
    EXPECT_EQ(salleA->GetDescription(), "");
    EXPECT_EQ(Entity::ItemObject<TCSalle>(&combo, 2)->GetDescription(), "Bâtiment B");

    // Loading again without the flag drops the "all" entry and still leaves the first room
    // selected.
    TCSalle::LoadComboboxSalle(&combo, Year, false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Salle A", "Salle B"}));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(UniteCSalleTest, AnEmptyListSelectsNothingAndBlankArgumentsAreRefused)
{
    QComboBox combo;
    TCSalle::LoadComboboxSalle(&combo, Year, false);
    EXPECT_EQ(combo.count(), 0);
    // With no rooms and no "all" entry there is nothing to select, so the current index stays -1.
    EXPECT_EQ(combo.currentIndex(), -1);
    expectRefusals({
        {[] { TCSalle::LoadComboboxSalle(nullptr, Year, true); },
         "Impossible de charger un composant null."},
        {[&combo] { TCSalle::LoadComboboxSalle(&combo, " ", true); },
         "Vous devez passer l'annéée scolaire."},
    });
}

} // namespace
