/*
 * Tests TCBanque lookups and combo loading against rows in the test year's banque table, plus a
 * second year database created for one test. FindByField takes a column name, a value and a year.
 * The tests pin down which columns it accepts, that the value is bound as a parameter, and the
 * order in which blank arguments are refused. LoadComboboxBanque is checked for name ordering, the
 * all item, the listing of archived banks, and leaving the box untouched when it refuses.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCBanque.h"
#include "data/ui/EntityCombos.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UniteCBanqueTest : public DatabaseTest {
protected:
    // Derives numero_compte from the name and defaults etat to "V". Tests pass "A" to create
    // archived banks.
    int addBank(const QString& nom, const QString& etat = "V")
    {
        return year("INSERT INTO banque (nom, numero_compte, etat) VALUES (?, ?, ?)",
                    {nom, "CPT-" + nom, etat})
            .lastInsertId.toInt();
    }
};

TEST_F(UniteCBanqueTest, FindByFieldGivesTheFirstMatchingBankByName)
{
    const int caisse = addBank("CAISSE LOCALE");
    addBank("SGBC", "A");
    addBank("Afriland", "A");

    const auto byId = TCBanque::FindByField("id", QString::number(caisse), Year);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetID(), caisse);
    EXPECT_EQ(byId->GetNom(), "CAISSE LOCALE");

    // Both SGBC and Afriland have etat "A" and SGBC was inserted first, yet Afriland is expected,
    // so the first match follows name order. The upper-case column name "ETAT" is also accepted.
    const auto archived = TCBanque::FindByField("ETAT", "A", Year);
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->GetNom(), "Afriland");

    EXPECT_EQ(TCBanque::FindByField("id", "999", Year), nullptr);
    // The value is bound: a quote in it is part of the value.
    EXPECT_EQ(TCBanque::FindByField("nom", "x' OR '1'='1", Year), nullptr);
}

TEST_F(UniteCBanqueTest, FindByFieldRefusesBlankArgumentsInOrderAndUnknownColumns)
{
    // In each case every argument after the first blank one is blank too, so the expected messages
    // show the order: field name first, then value, then year. A column name carrying SQL, or one
    // not on the bank table, is refused with "Champ inconnu" followed by the name.
    expectRefusals({
        {[] { TCBanque::FindByField(" ", "", ""); }, "Vous devez indiquer le nom du champ."},
        {[] { TCBanque::FindByField("id", "\t", ""); }, "Vous devez indiquer la valeur du champ."},
        {[] { TCBanque::FindByField("id", "1", "  "); }, "Vous devez passer l'annéée scolaire."},
        {[] { TCBanque::FindByField("id` = 1 OR `id", "1", Year); },
         "Champ inconnu: id` = 1 OR `id"},
        {[] { TCBanque::FindByField("matricule", "1", Year); }, "Champ inconnu: matricule"},
    });
}

TEST_F(UniteCBanqueTest, ComboListsEveryBankByNameArchivedOnesIncludedAfterTheAllItem)
{
    addBank("SGBC");
    addBank("Afriland", "A");
    QComboBox combo;
    combo.addItem("ancien");
    TCBanque::LoadComboboxBanque(&combo, Year, true);

    // Three items means "ancien" was removed: the loader clears the box, then adds the all item
    // and both banks sorted by name, the archived Afriland included. The all item's object has id
    // -1.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Toutes les banques");
    EXPECT_EQ(Entity::ItemObject<TCBanque>(&combo, 0)->GetID(), -1);
    EXPECT_EQ(combo.itemText(1), "Afriland");
    EXPECT_EQ(combo.itemText(2), "SGBC");
    EXPECT_EQ(combo.currentIndex(), 0);

    // Reloading without the all item leaves just the two banks and selects the first one,
    // Afriland.
    TCBanque::LoadComboboxBanque(&combo, Year, false);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(Entity::CurrentObject<TCBanque>(&combo)->GetNom(), "Afriland");
}

TEST_F(UniteCBanqueTest, ComboReadsTheYearChosenAtLoginAndRefusesBadArguments)
{
    createOtherYear("2010/2011");
    year("INSERT INTO bd_2010_2011.banque (nom) VALUES ('Ancienne')");
    QComboBox combo;
    // "Ancienne" exists only in the 2010/2011 database and the test's own year has no banks. Both
    // calls find nothing, so they read the year chosen at login rather than the year argument.
    TCBanque::LoadComboboxBanque(&combo, "2010/2011", false);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(TCBanque::FindByField("nom", "Ancienne", "2010/2011"), nullptr);

    combo.addItem("garde");
    expectRefusals({
        {[] { TCBanque::LoadComboboxBanque(nullptr, Year, false); }, "Impossible de charger un composant null."},
        {[&] { TCBanque::LoadComboboxBanque(&combo, "", false); }, "Vous devez passer l'annéée scolaire."},
    });
    EXPECT_EQ(combo.count(), 1); // a refused load leaves the box alone
}

} // namespace
