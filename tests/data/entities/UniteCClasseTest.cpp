/*
 * Tests TCClasse loaders, finders and counters on a school structure that SetUp builds with
 * SchoolStructureTest helpers: languages, sections, ranked levels, a series, rooms and five
 * classes. Two of those classes point at a language or level that has no row. Loader tests fill a
 * QComboBox and compare item texts and the current index, and they inspect the objects attached to
 * items, including the nested level, language, series and room. Other tests cover lookup by code,
 * student head counts, code lists, copying and the order in which bad arguments are refused.
 */
#include "data/SchoolStructureTest.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEnseignant.h"
#include "data/ui/EntityCombos.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Francophone levels 6E (rank 1) and 5E (2), anglophone F1 (3). Classes 6A
// (series C, room 1, head teacher P1), 5A (no series, no room), F1A (room 1),
// XL whose language row is missing and XN whose level row is missing.
class UniteCClasseTest : public SchoolStructureTest {
protected:
    // The classes are inserted as F1A, 6A, 5A, but loaders are expected to list 6A, 5A, F1A, so
    // ordering by level rank can be told apart from insertion order. XL uses language 999 and XN
    // uses level "ZZ", neither of which has a row, so the tests can show which queries drop such
    // classes.
    void SetUp() override
    {
        SchoolStructureTest::SetUp();
        const int french = addLanguage("FR", "Français");
        const int english = addLanguage("EN", "Anglais");
        francophone = addSection("FRA", "Francophone", french);
        anglophone = addSection("ANG", "Anglophone", english);
        addLevel("6E", "Sixième", 1, francophone);
        addLevel("5E", "Cinquième", 2, francophone);
        addLevel("F1", "Form 1", 3, anglophone);
        serieC = addSerie("C");
        room1 = addRoom("Salle 1", 50, "Rez-de-chaussée");
        room2 = addRoom("Salle 2", 30);
        addClass({"F1A", "Form 1 A", "F1", english, {}, room1});
        // The trailing 30 and 8.5 come back as GetEffectif and GetMinCoefficient in the combo
        // test.
        addClass({"6A", "Sixième A", "6E", french, serieC, room1, "P1", 30, 8.5});
        addClass({"5A", "Cinquième A", "5E", french});
        addClass({"XL", "Sans langue", "6E", 999});
        addClass({"XN", "Sans niveau", "ZZ", french});
    }

    // Links a class, a subject and a teacher in classe_matiere, the table the teacher filter is
    // exercised against.
    void teaches(const QString& classe, const QString& matiere, const QString& enseignant)
    {
        year("INSERT INTO classe_matiere (classe, matiere, enseignant) VALUES (?, ?, ?)",
             {classe, matiere, enseignant});
    }

    // Rows may repeat. 6A gets two lessons in room 1 so the room loader can be shown to list a
    // class only once.
    void lesson(const QString& classe, int salle)
    {
        year("INSERT INTO classe_lecon (code_classe, id_salle) VALUES (?, ?)", {classe, salle});
    }

    // exclu and en_regle are stored as text. The head count test treats exclu "0" as active and
    // en_regle "1" as in good standing.
    void addStudent(const QString& mat, const QString& classe, const QString& exclu,
                    const QString& enRegle)
    {
        year("INSERT INTO eleve (mat, idclasse, exclu, en_regle) VALUES (?, ?, ?, ?)",
             {mat, classe, exclu, enRegle});
    }

    // Used where a query's row order is not part of what the test asserts.
    static QStringList sorted(QStringList list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

    // Ids kept from SetUp so tests can pass them as section and room filters.
    int francophone = 0;
    int anglophone = 0;
    int serieC = 0;
    int room1 = 0;
    int room2 = 0;
};

TEST_F(UniteCClasseTest, ComboListsEveryClassByLevelRankAfterTheAllOptionAndSelectsTheFirst)
{
    QComboBox combo;
    combo.addItem("ancien");
    // An empty level code means all levels. XL and XN are absent because their language or level
    // row is missing. Items show the class label after the all item "Toute les classes", and the
    // old "ancien" item is cleared.
    TCClasse::LoadComboboxClasse(&combo, Year, "", true);
    EXPECT_EQ(itemTexts(combo),
              QStringList({"Toute les classes", "Sixième A", "Cinquième A", "Form 1 A"}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // The all item's object uses its display text as its code, -1 for coefficient and head count,
    // and has no nested objects.
    const auto all = Entity::ItemObject<TCClasse>(&combo, 0);
    EXPECT_EQ(all->GetCode(), "Toute les classes");
    EXPECT_EQ(all->GetMinCoefficient(), -1.0);
    EXPECT_EQ(all->GetEffectif(), -1);
    EXPECT_TRUE(!all->GetCNiveau() && !all->GetLangue() && !all->GetSerie() && !all->GetSalle());

    const auto sixA = Entity::ItemObject<TCClasse>(&combo, 1);
    // A loaded class comes back with id 0 and no head teacher object even though 6A has P1, and
    // its nested level carries no section.
    EXPECT_EQ(sixA->GetId(), 0);
    EXPECT_EQ(sixA->GetCode(), "6A");
    EXPECT_EQ(sixA->GetMinCoefficient(), 8.5);
    EXPECT_EQ(sixA->GetEffectif(), 30);
    EXPECT_EQ(sixA->GetTitulaire(), nullptr);
    ASSERT_TRUE(sixA->GetCNiveau() && sixA->GetLangue() && sixA->GetSerie() && sixA->GetSalle());
    EXPECT_EQ(sixA->GetCNiveau()->GetNom(), "Sixième");
    EXPECT_EQ(sixA->GetCNiveau()->GetOrdre(), 1);
    EXPECT_EQ(sixA->GetCNiveau()->GetSection(), nullptr);
    EXPECT_EQ(sixA->GetLangue()->GetCode(), "FR");
    EXPECT_EQ(sixA->GetSerie()->GetNum(), serieC);
    EXPECT_EQ(sixA->GetSalle()->GetNombreDePlace(), 50);
    EXPECT_EQ(sixA->GetSalle()->GetDescription(), "Rez-de-chaussée");
    const auto cinqA = Entity::ItemObject<TCClasse>(&combo, 2);
    EXPECT_TRUE(!cinqA->GetSerie() && !cinqA->GetSalle());

    // Each reload replaces the items. Level "5E" keeps only Cinquième A, while a level code of
    // spaces counts as empty and brings back all three valid classes.
    TCClasse::LoadComboboxClasse(&combo, Year, "5E", false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Cinquième A"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    TCClasse::LoadComboboxClasse(&combo, Year, "  ", false);
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(UniteCClasseTest, FilteredLoadersListTheirClassesOnce)
{
    teaches("6A", "Maths", "P1");
    teaches("6A", "PCT", "P1");
    teaches("F1A", "Maths", "P2");
    lesson("6A", room1);
    lesson("6A", room1);
    lesson("5A", room1);
    lesson("F1A", room2);
    // Each case names a loader overload and the texts it must produce. "level outside the section"
    // yields nothing because 6E is francophone. "teacher and level" yields only the all item
    // because P1 teaches only in 6A, not at level F1.
    const struct {
        const char* name;
        std::function<void(QComboBox*)> load;
        QStringList texts;
    } cases[] = {
        {"section",
         [this](QComboBox* c) { TCClasse::LoadComboboxClasse(c, Year, "", francophone, false); },
         {"Sixième A", "Cinquième A"}},
        {"all sections",
         [](QComboBox* c) { TCClasse::LoadComboboxClasse(c, Year, "", -1, false); },
         {"Sixième A", "Cinquième A", "Form 1 A"}},
        {"level outside the section",
         [this](QComboBox* c) { TCClasse::LoadComboboxClasse(c, Year, "6E", anglophone, false); },
         {}},
        {"teacher",
         [](QComboBox* c) { TCClasse::LoadComboboxClasseByEnseignant(c, Year, "", "P1", false); },
         {"Sixième A"}},
        {"teacher and level",
         [](QComboBox* c) { TCClasse::LoadComboboxClasseByEnseignant(c, Year, "F1", "P1", true); },
         {"Toute les classes"}},
        {"head teacher",
         [](QComboBox* c) {
             // Filters on the class's own head teacher column, so only 6A, whose head teacher is
             // P1, qualifies.
             TCClasse::LoadComboboxClasseByProfTitutalire(c, Year, "", "P1", false);
         },
         {"Sixième A"}},
        {"room",
         [this](QComboBox* c) { TCClasse::LoadComboboxClasseByIdSalle(c, Year, "", room1, false); },
         {"Sixième A", "Cinquième A"}},
        {"ranks",
         [](QComboBox* c) {
             // Level ranks are given as a parenthesised list. This loader labels items as "[code]
             // - label" instead of the bare label, and -1 means every section.
             TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(c, Year, "(1, 3)", -1, true);
         },
         {"Toute les classes", "[6A] - Sixième A", "[F1A] - Form 1 A"}},
        {"ranks and section",
         [this](QComboBox* c) {
             // Spaces after the commas are optional. The francophone filter removes F1A, leaving
             // only 6A.
             TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(c, Year, "(1,3)", francophone,
                                                                     false);
         },
         {"[6A] - Sixième A"}},
        {"no ranks",
         [](QComboBox* c) {
             // A blank rank list applies no rank filter, so every valid class is listed in rank
             // order.
             TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(c, Year, " ", -1, false);
         },
         {"[6A] - Sixième A", "[5A] - Cinquième A", "[F1A] - Form 1 A"}},
    };
    // Every case gets a fresh box. The current index must be 0 when items were loaded and -1 when
    // none were.
    for (const auto& c : cases) {
        QComboBox combo;
        c.load(&combo);
        EXPECT_EQ(itemTexts(combo), c.texts) << c.name;
        EXPECT_EQ(combo.currentIndex(), c.texts.isEmpty() ? -1 : 0) << c.name;
    }
}

TEST_F(UniteCClasseTest, LevelRanksMustBeAListOfNumbers)
{
    QComboBox combo;
    // The list must be a parenthesised, comma-separated run of integers. A missing parenthesis,
    // SQL text, a non-number, empty parentheses and a semicolon are each refused, and the message
    // repeats the list as given.
    for (const QString ranks : {"1, 2", "(1) OR 1=1", "(1, x)", "()", "(1;2)"}) {
        expectRefusals({{[&] {
                             TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(
                                 &combo, Year, ranks, -1, false);
                         },
                         "Liste des ordres de niveau invalide : " + ranks}});
    }
}

TEST_F(UniteCClasseTest, LoadersReadTheYearGiven)
{
    createOtherYear("2010/2011");
    QComboBox combo;
    // The current year has classes but the 2010/2011 database has none, so the empty box shows the
    // loader reads the year passed in.
    TCClasse::LoadComboboxClasse(&combo, "2010/2011", "", false);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(UniteCClasseTest, FindByCodeGivesTheClassWithItsObjects)
{
    // FindByCode takes no year and returns the class with its level, series and room objects. XL
    // and XN are not found because their language or level row is missing.
    const auto sixA = TCClasse::FindByCode("6A");
    ASSERT_TRUE(sixA);
    EXPECT_EQ(sixA->GetLibelle(), "Sixième A");
    EXPECT_EQ(sixA->GetCNiveau()->GetCode(), "6E");
    EXPECT_EQ(sixA->GetSerie()->GetNom(), "C");
    EXPECT_EQ(sixA->GetSalle()->GetId(), room1);
    EXPECT_EQ(sixA->GetTitulaire(), nullptr);
    const auto f1A = TCClasse::FindByCode("F1A");
    EXPECT_EQ(f1A->GetLangue()->GetCode(), "EN");
    EXPECT_EQ(f1A->GetSerie(), nullptr);
    for (const char* code : {"XL", "XN", "", "6A' OR '1'='1"})
        EXPECT_EQ(TCClasse::FindByCode(code), nullptr) << code;

    // The level code is read from the class row itself, so XN still gives "ZZ" even though that
    // level has no row. An empty code gives an empty string.
    EXPECT_EQ(TCClasse::FindCodeNiveau("5A"), "5E");
    EXPECT_EQ(TCClasse::FindCodeNiveau("XN"), "ZZ");
    EXPECT_EQ(TCClasse::FindCodeNiveau(""), "");
}

TEST_F(UniteCClasseTest, HeadCountTakesActiveStudentsAndOnRequestThoseInGoodStanding)
{
    addStudent("E1", "6A", "0", "1");
    addStudent("E2", "6A", "0", "0");
    addStudent("E3", "6A", "1", "1"); // excluded
    addStudent("E4", "6A", "2", "1"); // suspended
    addStudent("E5", "5A", "0", "0");
    const struct {
        const char* code;
        bool enRegle;
        int count;
    } cases[]
        = {{"6A", false, 2}, {"6A", true, 1}, {"5A", false, 1}, {"5A", true, 0}, {"", false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TCClasse::GetEffectifByClasse(c.code, c.enRegle), c.count) << c.code << c.enRegle;
}

TEST_F(UniteCClasseTest, HeadCountWrapsADatabaseError)
{
    year("RENAME TABLE eleve TO eleve_hidden");
    // The guard renames the table back even if an assertion fails, so later tests still find
    // eleve.
    const auto restore = qScopeGuard([this] { year("RENAME TABLE eleve_hidden TO eleve"); });
    try {
        TCClasse::GetEffectifByClasse("6A", false);
        FAIL();
    } catch (const AppError& e) {
        // The error starts with the fixed prefix and carries further text from the database after
        // it, which the size check confirms.
        EXPECT_TRUE(e.message().startsWith("Une erreur est survenue : \r\n"))
            << e.message().toStdString();
        EXPECT_GT(e.message().size(), QString("Une erreur est survenue : \r\n").size());
    }
}

TEST_F(UniteCClasseTest, CodeListsByLevelAndSection)
{
    // The level list includes XL but not XN, and a quoted "'6E'" matches nothing because the value
    // is not spliced into SQL. An empty level code lists all five classes. The section list drops
    // XN, whose level row holds the section, and -1 means every section.
    EXPECT_EQ(sorted(TCClasse::GetListeClasseCodeByNiveauCode(Year, "6E")),
              QStringList({"6A", "XL"}));
    EXPECT_EQ(TCClasse::GetListeClasseCodeByNiveauCode(Year, "'6E'").size(), 0);
    EXPECT_EQ(TCClasse::GetListeClasseCodeByNiveauCode(Year, "").size(), 5);
    EXPECT_EQ(sorted(TCClasse::GetListeClasseCodeBySectionID(Year, francophone)),
              QStringList({"5A", "6A", "XL"}));
    EXPECT_EQ(sorted(TCClasse::GetListeClasseCodeBySectionID(Year, -1)),
              QStringList({"5A", "6A", "F1A", "XL"}));
}

TEST_F(UniteCClasseTest, CopiesHoldTheirOwnObjects)
{
    // The copy holds its own level, teacher, series, language and room objects: pointers differ
    // from the source while their contents match.
    auto titulaire
        = std::make_shared<TCEnseignant>(TCPersonne("P1", "NGONO", "Luc", "CMR", "677", "Bafia"),
                                         "Titulaire", "Licence", "Maths", "CNI1", nullptr, "M.");
    const TCClasse source(7, std::make_shared<TCNiveau>("6E", "Sixième", 1), "6A", "Sixième A", 8.5,
                          titulaire, std::make_shared<TCSerie>(3, "C"), 30,
                          std::make_shared<TCLangue>(1, "FR", "Français"),
                          std::make_shared<TCSalle>(2, "Salle 1", "", 50));
    const TCClasse copy(source);
    EXPECT_EQ(copy.GetId(), 7);
    EXPECT_EQ(copy.GetEffectif(), 30);
    EXPECT_EQ(copy.GetMinCoefficient(), 8.5);
    ASSERT_TRUE(copy.GetCNiveau() && copy.GetTitulaire() && copy.GetSerie() && copy.GetLangue()
                && copy.GetSalle());
    EXPECT_NE(copy.GetCNiveau(), source.GetCNiveau());
    EXPECT_NE(copy.GetTitulaire(), source.GetTitulaire());
    EXPECT_NE(copy.GetSerie(), source.GetSerie());
    EXPECT_NE(copy.GetLangue(), source.GetLangue());
    EXPECT_NE(copy.GetSalle(), source.GetSalle());
    EXPECT_EQ(copy.GetTitulaire()->GetMatricule(), "P1");
    EXPECT_EQ(copy.GetSalle()->GetNom(), "Salle 1");

    // The two-argument constructor leaves every nested object null and id and head count at 0, and
    // copying it keeps the level null.
    const TCClasse light("6B", "Sixième B");
    EXPECT_TRUE(!light.GetCNiveau() && light.GetId() == 0 && light.GetEffectif() == 0);
    EXPECT_EQ(TCClasse(light).GetCNiveau(), nullptr);
}

TEST_F(UniteCClasseTest, LoadersCheckTheBoxThenTheYear)
{
    const QString nullCombo = "Impossible de charger un composant null.";
    const QString yearMessage = "Vous devez passer l'annéée scolaire.";
    // Covers every combo loader overload. A null box with a blank year gives the null box message,
    // so the box is checked before the year. After a whitespace-year refusal the box must still
    // hold only "ancien".
    const std::function<void(QComboBox*, const QString&)> loaders[] = {
        [](QComboBox* c, const QString& a) { TCClasse::LoadComboboxClasse(c, a, "", true); },
        [](QComboBox* c, const QString& a) { TCClasse::LoadComboboxClasse(c, a, "", -1, true); },
        [](QComboBox* c, const QString& a) {
            TCClasse::LoadComboboxClasseByEnseignant(c, a, "", "P1", true);
        },
        [](QComboBox* c, const QString& a) {
            TCClasse::LoadComboboxClasseByProfTitutalire(c, a, "", "P1", true);
        },
        [](QComboBox* c, const QString& a) {
            TCClasse::LoadComboboxClasseByIdSalle(c, a, "", 1, true);
        },
        [](QComboBox* c, const QString& a) {
            TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(c, a, "(1)", -1, true);
        },
    };
    for (const auto& load : loaders) {
        QComboBox combo;
        combo.addItem("ancien");
        expectRefusals(
            {{[&] { load(nullptr, ""); }, nullCombo}, {[&] { load(&combo, " \t"); }, yearMessage}});
        EXPECT_EQ(itemTexts(combo), QStringList({"ancien"}));
    }
}

} // namespace
