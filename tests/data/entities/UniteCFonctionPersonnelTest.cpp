/*
 * Tests TCFonctionPersonnel's finders and its combo loader against four functions seeded in SetUp.
 * The finders return a unique_ptr, which is empty unless exactly one row matches. They leave the
 * shared dataset ClientDataSetDonnees1 open on their result. The loader can put a placeholder item
 * first and always selects nothing.
 */
#include "data/entities/UniteCFonctionPersonnel.h"
#include "data/ui/EntityCombos.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

#include <functional>

namespace {

class UniteCFonctionPersonnelTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Rows 2 and 3 share code ENS, and rows 1 and 4 share name Censeur. A lookup on either
        // value therefore matches two rows.
        year("INSERT INTO fonction (id, code, nom, description) VALUES "
             "(1, 'CEN', 'Censeur', 'Discipline'), (2, 'ENS', 'Enseignant', 'Cours'), "
             "(3, 'ENS', 'Surveillant', NULL), (4, 'SG', 'Censeur', NULL)");
    }
};

TEST_F(UniteCFonctionPersonnelTest, FindersGiveTheFunctionOnlyForExactlyOneRow)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCFonctionPersonnel>()> find;
        int id; // 0: none
    };
    const Case cases[] = {
        {"id", [] { return TCFonctionPersonnel::FindById(2); }, 2},
        {"unknown id", [] { return TCFonctionPersonnel::FindById(9); }, 0},
        {"code", [] { return TCFonctionPersonnel::FindByCode("SG"); }, 4},
        {"code of two rows", [] { return TCFonctionPersonnel::FindByCode("ENS"); }, 0},
        {"name", [] { return TCFonctionPersonnel::FindByNom("Surveillant"); }, 3},
        {"name of two rows", [] { return TCFonctionPersonnel::FindByNom("Censeur"); }, 0},
        {"quote in the value", [] { return TCFonctionPersonnel::FindByNom("x' OR '1'='1"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = c.find();
        // No result maps to 0, so found and not found are checked by one expectation.
        EXPECT_EQ(found ? found->GetId() : 0, c.id);
    }
    const auto censeur = TCFonctionPersonnel::FindById(1);
    EXPECT_EQ(censeur->GetCode(), "CEN");
    EXPECT_EQ(censeur->GetDescription(), "Discipline");
    // The shared read pipeline is left open on the finder's result.
    EXPECT_TRUE(dataModule->ClientDataSetDonnees1.isActive());
    // The last finder call was FindById(1), so the dataset's row is Censeur.
    EXPECT_EQ(dataModule->ClientDataSetDonnees1.result().text("nom"), "Censeur");
}

TEST_F(UniteCFonctionPersonnelTest, ComboListsByNameThenCodeAfterTheOptionalFirstItemWithNothingSelected)
{
    struct Case {
        bool withAll, withEmpty;
        QStringList texts;
    };
    // Sorted by name and then by code, so the two Censeur rows come first.
    const QStringList rows{"Censeur", "Censeur", "Enseignant", "Surveillant"};
    // withAll wins: with both flags set, the first item is Tout and not an empty one.
    const Case cases[] = {
        {false, false, rows},
        {true, false, QStringList{"Tout"} + rows},
        {true, true, QStringList{"Tout"} + rows},
        {false, true, QStringList{""} + rows},
    };
    QComboBox combo;
    combo.addItem("ancien");
    // The same box is reused. The counts match each expected list, so every load clears what was
    // there before, ancien included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join('|').toStdString());
        TCFonctionPersonnel::LoadComboboxFonctionPersonnel(&combo, c.withAll, c.withEmpty);
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(combo.currentIndex(), -1);
        if (c.withAll || c.withEmpty) {
            const auto first = Entity::ItemObject<TCFonctionPersonnel>(&combo, 0);
            // The placeholder is a function with id -1 and code Tout or "".
            EXPECT_EQ(first->GetId(), -1);
            EXPECT_EQ(first->GetCode(), c.withAll ? "Tout" : "");
        }
    }
    // Equal names fall back on the code.
    EXPECT_EQ(Entity::ItemObject<TCFonctionPersonnel>(&combo, 1)->GetCode(), "CEN");
    // After the last case, with its empty first item, index 1 is Censeur CEN and index 2 is
    // Censeur SG.
    EXPECT_EQ(Entity::ItemObject<TCFonctionPersonnel>(&combo, 2)->GetCode(), "SG");
    EXPECT_THROW(TCFonctionPersonnel::LoadComboboxFonctionPersonnel(nullptr, true, false), AppError);
}

} // namespace
