/*
 * Tests the level entity on a fixture of languages, sections, one exam and six levels, two of them
 * left incomplete on purpose. The tests cover the combo loaders with and without an all-levels
 * entry, listing in a single statement, lookup by code or by any column, the next level in a
 * section, the exam-for-promotion rule, copying, and blank-argument refusals. The fixture ids are
 * kept in members so the tests can compare them with what the entity reads back.
 */
#include "data/SchoolStructureTest.h"
#include "data/entities/UniteCNiveau.h"
#include "data/ui/EntityCombos.h"
#include "platform/sql/SqlRunner.h"

#include <QScopeGuard>

namespace {

// Two sections: the francophone one with 6e (1), 3e (2, ended by the BEPC) and
// Tle (3); the anglophone one with Form 1 (1). A level whose section is missing
// and one whose section's language is missing complete the set.
class UniteCNiveauTest : public SchoolStructureTest {
protected:
    void SetUp() override
    {
        SchoolStructureTest::SetUp();
        const int french = addLanguage("FR", "Français");
        const int english = addLanguage("EN", "Anglais");
        francophone = addSection("FRA", "Francophone", french);
        anglophone = addSection("ANG", "Anglophone", english);
        // Language id 999 is never inserted, so this section has a missing language.
        const int orphan = addSection("ORP", "Orpheline", 999);
        bepc = addExam("BEPC");
        // The last two arguments are the exam id and the promotion flag. 3E gets "0", Tle an empty
        // flag, F1 "1", and 6E the default. ExamIsRequiredUnlessTheFlagIsZero checks what each of
        // these gives.
        addLevel("3E", "Troisième", 2, francophone, bepc, "0");
        addLevel("6E", "Sixième", 1, francophone);
        addLevel("TLE", "Terminale", 3, francophone, {}, "");
        addLevel("F1", "Form 1", 1, anglophone, {}, "1");
        // Section id 998 is never inserted.
        addLevel("X1", "Sans section", 4, 998);
        addLevel("X2", "Sans langue", 5, orphan);
    }
    int francophone = 0;
    int anglophone = 0;
    int bepc = 0;
};

TEST_F(UniteCNiveauTest, ComboOfAllSectionsListsLevelsByRankWithTheirExamAfterTheAllOption)
{
    QComboBox combo;
    combo.addItem("ancien");
    // Section -1 takes every section, and true adds the all-levels entry. X1 and X2 are left out,
    // giving 1 + 4 = 5 items. Only the tail from index 3 is compared because 6E and F1 share rank
    // 1.
    TCNiveau::LoadComboboxNiveau(&combo, Year, -1, true);
    const QStringList texts = itemTexts(combo);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts.first(), "Tous les niveaux");
    EXPECT_EQ(QStringList(texts.mid(3)), QStringList({"Troisième", "Terminale"}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // The all-levels entry is a placeholder level: empty code, rank 0, and no section or exam.
    const auto all = Entity::ItemObject<TCNiveau>(&combo, 0);
    EXPECT_EQ(all->GetCode(), "");
    EXPECT_EQ(all->GetOrdre(), 0);
    EXPECT_TRUE(!all->GetSection() && !all->GetExamen());
    const auto troisieme = Entity::ItemObject<TCNiveau>(&combo, 3);
    ASSERT_TRUE(troisieme->GetExamen());
    EXPECT_EQ(troisieme->GetExamen()->GetId(), bepc);
    EXPECT_EQ(troisieme->GetSection()->GetLangue()->GetCode(), "FR");
    EXPECT_EQ(Entity::ItemObject<TCNiveau>(&combo, 4)->GetExamen(), nullptr);
}

TEST_F(UniteCNiveauTest, LevelsAndTheirExamsAreReadInOneStatementHoweverManyLevels)
{
    int statements = 0;
    // Counts every statement SqlRunner runs. The scope guard removes the observer so later tests
    // are not counted.
    SqlRunner::SetStatementObserver([&](const QString&, const QVariantList&, const QVariantMap&) { ++statements; });
    const auto restore = qScopeGuard([] { SqlRunner::SetStatementObserver({}); });
    // The first two entries are 6E and F1, both rank 1, in either order. Neither has an exam, so
    // the check on index 0 holds whichever comes first.
    const auto niveaux = TCNiveau::ListNiveaux(Year, -1);
    EXPECT_EQ(statements, 1);
    ASSERT_EQ(niveaux.size(), 4);
    EXPECT_EQ(niveaux.at(2)->GetCode(), "3E");
    ASSERT_TRUE(niveaux.at(2)->GetExamen());
    EXPECT_EQ(niveaux.at(2)->GetExamen()->GetNom(), "BEPC");
    EXPECT_EQ(niveaux.at(0)->GetExamen(), nullptr);
}

TEST_F(UniteCNiveauTest, SectionCombosListThatSectionOnly)
{
    QComboBox combo;
    // Without the all-levels entry, the first level is selected.
    TCNiveau::LoadComboboxNiveau(&combo, Year, francophone, false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Sixième", "Troisième", "Terminale"}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // This loader attaches each level's section but not its exam.
    TCNiveau::LoadComboNiveauBySection(&combo, Year, francophone);
    EXPECT_EQ(itemTexts(combo), QStringList({"Sixième", "Troisième", "Terminale"}));
    EXPECT_EQ(Entity::ItemObject<TCNiveau>(&combo, 1)->GetExamen(), nullptr);
    EXPECT_EQ(Entity::ItemObject<TCNiveau>(&combo, 1)->GetSection()->GetCode(), "FRA");
    EXPECT_EQ(combo.currentIndex(), 0);

    // A refused section leaves the box as it was.
    expectRefusals({{[&combo] { TCNiveau::LoadComboNiveauBySection(&combo, Year, 0); },
                     "Vous devez indisquer l'identifiant de la section."}});
    // The count is unchanged, so the section id is checked before the box is cleared.
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(UniteCNiveauTest, FindByCodeGivesTheLevelWithSectionLanguageAndExam)
{
    const auto troisieme = TCNiveau::FindByCode("3E", Year);
    ASSERT_TRUE(troisieme && troisieme->GetSection() && troisieme->GetExamen());
    EXPECT_EQ(troisieme->GetNom(), "Troisième");
    EXPECT_EQ(troisieme->GetOrdre(), 2);
    EXPECT_EQ(troisieme->GetSection()->GetId(), francophone);
    EXPECT_EQ(troisieme->GetSection()->GetLangue()->GetLibelle(), "Français");
    EXPECT_EQ(troisieme->GetExamen()->GetNom(), "BEPC");
    EXPECT_EQ(TCNiveau::FindByCode("6E", Year)->GetExamen(), nullptr);
    // Levels whose section or language row is missing are never returned.
    EXPECT_EQ(TCNiveau::FindByCode("X1", Year), nullptr);
    EXPECT_EQ(TCNiveau::FindByCode("X2", Year), nullptr);
}

TEST_F(UniteCNiveauTest, BareLookupsReadTheYearOfTheConnection)
{
    // Creates a second year database under this name.
    createOtherYear("2010/2011");
    EXPECT_EQ(TCNiveau::FindByCode("6E", "2010/2011")->GetNom(), "Sixième");
    EXPECT_EQ(TCNiveau::CountByChamp("code", "6E", "2010/2011"), 1);
    // The promotion rule reads the year it is given.
    EXPECT_FALSE(TCNiveau::ExamenRequisPourPrommotion("F1", "2010/2011"));
    // F1 gives a different answer in each year, which shows the rule queries the year it is given.
    EXPECT_TRUE(TCNiveau::ExamenRequisPourPrommotion("F1", Year));
}

TEST_F(UniteCNiveauTest, NextLevelIsTheNextRankOfTheSameSection)
{
    const auto sixieme = TCNiveau::FindByCode("6E", Year);
    // Looks in the same section for the next rank: 6E has rank 1, so the answer is 3E with rank 2.
    // Tle holds the top rank of its section, and F1 is the only level in its section, so both give
    // nullptr.
    const auto next = TCNiveau::FindNiveauSuperieur(sixieme.get(), Year);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetCode(), "3E");
    EXPECT_EQ(next->GetExamen()->GetId(), bepc);
    EXPECT_EQ(TCNiveau::FindNiveauSuperieur(TCNiveau::FindByCode("TLE", Year).get(), Year),
              nullptr);
    EXPECT_EQ(TCNiveau::FindNiveauSuperieur(TCNiveau::FindByCode("F1", Year).get(), Year), nullptr);

    // A level that does not hold its section is refused rather than read.
    const TCNiveau withoutSection("6E", "Sixième", 1);
    // A level built from code, name and rank alone has no section, and it gets the same message as
    // a null level.
    expectRefusals({
        {[] { TCNiveau::FindNiveauSuperieur(nullptr, Year); },
         "Vous devez indiquer le niveau courant."},
        {[&] { TCNiveau::FindNiveauSuperieur(sixieme.get(), " "); },
         "Vous devez passer l'annéée scolaire."},
        {[&] { TCNiveau::FindNiveauSuperieur(&withoutSection, Year); },
         "Vous devez indiquer le niveau courant."},
    });
}

TEST_F(UniteCNiveauTest, GenericFindersTakeOnlyColumnsOfTheTableAndBindTheValue)
{
    // "ORDRE" matches the ordre column, so column names are compared ignoring case.
    EXPECT_EQ(TCNiveau::FindByChamp("nom", "Terminale", Year)->GetCode(), "TLE");
    EXPECT_EQ(TCNiveau::FindByChamp("ORDRE", "2", Year)->GetCode(), "3E");
    // Several matches: the first by rank.
    EXPECT_EQ(TCNiveau::FindByChamp("id_section", QString::number(francophone), Year)->GetCode(), "6E");
    // Unlike FindByCode, this finder does not attach the exam.
    EXPECT_EQ(TCNiveau::FindByChamp("code", "3E", Year)->GetExamen(), nullptr);
    // 6E and F1 share rank 1. X1 and X2 do not count here, because their ranks are 4 and 5.
    EXPECT_EQ(TCNiveau::CountByChamp("ordre", "1", Year), 2);
    EXPECT_EQ(TCNiveau::CountByChamp("id_section", QString::number(francophone), Year), 3);
    // The value is bound rather than spliced into the SQL, so this text matches nothing. A
    // backquoted column name or a column not in the table is refused.
    EXPECT_EQ(TCNiveau::CountByChamp("code", "x' OR '1'='1", Year), 0);
    EXPECT_THROW(TCNiveau::FindByChamp("code` = code OR `nom", "x", Year), AppError);
    EXPECT_THROW(TCNiveau::CountByChamp("libelle", "x", Year), AppError);
}

TEST_F(UniteCNiveauTest, ExamIsRequiredUnlessTheFlagIsZero)
{
    const struct {
        const char* code;
        bool required;
    } cases[] = {{"3E", false}, {"6E", true}, {"TLE", true}, {"F1", true}, {"NONE", false}};
    for (const auto& c : cases)
        EXPECT_EQ(TCNiveau::ExamenRequisPourPrommotion(c.code, Year), c.required) << c.code;
}

TEST_F(UniteCNiveauTest, CopiesHoldTheirOwnSectionAndNoExam)
{
    const auto troisieme = TCNiveau::FindByCode("3E", Year);
    // The copy builds its own section and language objects, so the pointers differ from the
    // original, and it carries no exam.
    const TCNiveau copy(*troisieme);
    EXPECT_EQ(copy.GetCode(), "3E");
    EXPECT_EQ(copy.GetOrdre(), 2);
    EXPECT_EQ(copy.GetExamen(), nullptr);
    ASSERT_TRUE(copy.GetSection() && copy.GetSection()->GetLangue());
    EXPECT_NE(copy.GetSection(), troisieme->GetSection());
    EXPECT_NE(copy.GetSection()->GetLangue(), troisieme->GetSection()->GetLangue());
}

TEST_F(UniteCNiveauTest, BlankArgumentsAreRefusedWithTheirMessage)
{
    const QString passYear = "Vous devez passer l'annéée scolaire.";
    // Two year messages exist: LoadComboNiveauBySection and ExamenRequisPourPrommotion use this
    // wording, the other calls use passYear.
    const QString giveYear = "Vous devez indiquer l'année scolaire.";
    const QString nullCombo = "Impossible de charger un composant null.";
    QComboBox combo;
    expectRefusals({
        {[] { TCNiveau::FindByCode(" ", Year); }, "Vous devez indiquer le code du niveau."},
        {[] { TCNiveau::FindByCode("6E", ""); }, passYear},
        {[] { TCNiveau::FindByChamp("", "x", Year); }, "Vous devez indiquer le nom du champ."},
        {[] { TCNiveau::FindByChamp("code", " ", Year); },
         "Vous devez indiquer la valeur du champ."},
        {[] { TCNiveau::CountByChamp("code", "6E", "\t"); }, passYear},
        {[] { TCNiveau::LoadComboboxNiveau(nullptr, Year, -1, true); }, nullCombo},
        {[&] { TCNiveau::LoadComboboxNiveau(&combo, " ", -1, true); }, passYear},
        {[] { TCNiveau::LoadComboNiveauBySection(nullptr, Year, 1); }, nullCombo},
        {[&] { TCNiveau::LoadComboNiveauBySection(&combo, "", 1); }, giveYear},
        {[] { TCNiveau::ExamenRequisPourPrommotion("6E", " "); }, giveYear},
    });
}

} // namespace
