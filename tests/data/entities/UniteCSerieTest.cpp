/*
 * Tests for the series finders and the series combo loaders. The fixture links series to exams and
 * exams to levels, so that the loaders can be checked by level code and by exam id. Each loader
 * replaces the box's items and leaves nothing selected. Every loader checks for a null box before
 * it checks for a blank year.
 */
#include "data/SchoolStructureTest.h"
#include "data/entities/UniteCSerie.h"
#include "data/ui/EntityCombos.h"

namespace {

// Series C and A allowed for the Probatoire, which ends the level 1ERE; the
// level 6E has no exam and the BEPC, ending 3E, allows no series.
class UniteCSerieTest : public SchoolStructureTest {
protected:
    // The series are added in the order C, A, D; the loader without a filter keeps that order,
    // while the filtered and flagged loaders sort by name.
    void SetUp() override
    {
        SchoolStructureTest::SetUp();
        serieC = addSerie("C");
        serieA = addSerie("A");
        addSerie("D");
        probatoire = addExam("Probatoire");
        bepc = addExam("BEPC");
        allowSerie(probatoire, serieC);
        allowSerie(probatoire, serieA);
        const int french = addLanguage("FR", "Français");
        const int section = addSection("FRA", "Francophone", french);
        // "1ERE" is linked to the Probatoire and "3E" to the BEPC, while "6E" gets no exam, so the
        // level filter can be checked for two allowed series, for an exam with none, and for no
        // exam at all.
        addLevel("1ERE", "Première", 6, section, probatoire);
        addLevel("3E", "Troisième", 4, section, bepc);
        addLevel("6E", "Sixième", 1, section);
    }
    int serieC = 0;
    int serieA = 0;
    int probatoire = 0;
    int bepc = 0;
};

TEST_F(UniteCSerieTest, FindersByNameAndNumber)
{
    // The name lookup returns the series object, and an unknown name gives null rather than an
    // error.
    EXPECT_EQ(TCSerie::FindByNom("A", Year)->GetNum(), serieA);
    EXPECT_EQ(TCSerie::FindByNom("E", Year), nullptr);
    EXPECT_EQ(TCSerie::FindNameByNum(serieC, Year), "C");
    // Asking for the name of series 0 gives an empty text, while asking for the object of series 0
    // refuses with a message that names the id; a negative number is refused by both.
    EXPECT_EQ(TCSerie::FindNameByNum(0, Year), "");
    EXPECT_EQ(TCSerie::FindObjectByNum(serieC, Year)->GetNom(), "C");
    expectRefusals({
        {[] { TCSerie::FindObjectByNum(0, Year); }, "Aucune série trouvée avec l'identifiant 0"},
        {[] { TCSerie::FindObjectByNum(-1, Year); },
         "Vous devez passer un numéro de série positif."},
        {[] { TCSerie::FindNameByNum(-1, Year); }, "Vous devez passer un numéro de série positif."},
        {[] { TCSerie::FindNameByNum(1, " "); }, "Vous devez passer l'annéée scolaire."},
        {[] { TCSerie::FindByNom("", Year); },
         "Vous devez passer le nom de la série en paramètre."},
        {[] { TCSerie::FindByNom("C", ""); }, "Vous devez passer l'annéée scolaire."},
    });
}

// Runs all eight loader calls on the same data. Each box starts with an old item, which must be
// gone after the load, and the index must be -1 even when items were loaded.
TEST_F(UniteCSerieTest, EveryLoaderLeavesNothingSelected)
{
    const struct {
        // Each case wraps one loader overload in a lambda, so that one loop can drive overloads
        // with different argument types.
        std::function<void(QComboBox*)> load;
        QStringList texts;
    } cases[] = {
        {[](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year); }, {"C", "A", "D"}},
        {[](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, "1ERE"); }, {"A", "C"}},
        {[](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, QString("3E")); }, {}},
        {[](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, "6E"); }, {}},
        {[this](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, probatoire); }, {"A", "C"}},
        {[this](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, bepc); }, {}},
        {[](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, false); }, {"A", "C", "D"}},
        {[](QComboBox* c) { TCSerie::LoadComboboxSerie(c, Year, true); },
         {"(Aucune)", "A", "C", "D"}},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        combo.addItem("ancien");
        c.load(&combo);
        EXPECT_EQ(itemTexts(combo), c.texts);
        // The case's expected texts are streamed so that a failing row of the table can be
        // identified.
        EXPECT_EQ(combo.currentIndex(), -1) << c.texts.join(',').toStdString();
    }
}

TEST_F(UniteCSerieTest, NoOptionHoldsSeriesMinusOneAndItemsAreFreshSeries)
{
    QComboBox combo;
    TCSerie::LoadComboboxSerie(&combo, Year, true);
    const auto none = Entity::ItemObject<TCSerie>(&combo, 0);
    // The "(Aucune)" entry is a series with number -1, read here through the public fields rather
    // than the getters.
    EXPECT_EQ(none->Num, -1);
    EXPECT_EQ(none->Nom, "(Aucune)");
    EXPECT_EQ(Entity::ItemObject<TCSerie>(&combo, 1)->GetNum(), serieA);
    // Freeing the series leaves the box with no items.
    TCSerie::FreeComboboxSerie(&combo);
    EXPECT_EQ(combo.count(), 0);
}

// When the box is null and the year is blank, the null-box message wins for all four overloads, so
// the box is checked first; a valid box then reaches the year check.
TEST_F(UniteCSerieTest, LoadersCheckTheBoxThenTheYear)
{
    QComboBox combo;
    const QString nullCombo = "Impossible de charger un composant null.";
    const QString yearMessage = "Vous devez passer l'annéée scolaire.";
    expectRefusals({
        {[] { TCSerie::LoadComboboxSerie(nullptr, ""); }, nullCombo},
        {[] { TCSerie::LoadComboboxSerie(nullptr, "", "6E"); }, nullCombo},
        {[] { TCSerie::LoadComboboxSerie(nullptr, "", 1); }, nullCombo},
        {[] { TCSerie::LoadComboboxSerie(nullptr, "", true); }, nullCombo},
        {[&] { TCSerie::LoadComboboxSerie(&combo, " "); }, yearMessage},
        {[&] { TCSerie::LoadComboboxSerie(&combo, " ", "6E"); }, yearMessage},
        {[&] { TCSerie::LoadComboboxSerie(&combo, " ", 1); }, yearMessage},
        {[&] { TCSerie::LoadComboboxSerie(&combo, " ", true); }, yearMessage},
    });
}

} // namespace
