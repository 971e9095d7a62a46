/*
 * Exercises the duplicate-student search from its data layer up to its form and printed list.
 * DoublonsEleves::Lire reads the groups of students who share a key, and Rechercher narrows them
 * by matricule or by name and returns the grid lines. TRechercheDesDoublons shows those lines,
 * opens the edit form or deletes the highlighted range, and hands the lines to
 * TFormImprimeListeDoublons for printing. Each test seeds the fixture's year through addStudent,
 * pay, addFee or raw statements, then checks lines, grid cells, messages, journal rows or the
 * prepared report. Modal forms and previews are caught by handlers that TearDown clears only after
 * destroying the form.
 */
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportMask.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/ModalForms.h"
#include "students/bulk/DoublonsEleves.h"
#include "students/bulk/ImprimeListeDoublonsU.h"
#include "students/record/modifelvU.h"
#include "students/bulk/RechercheDesDoublonsU.h"
#include "students/record/ElevesHomonymes.h"
#include "students/StudentFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Every test starts with a session holding both student rights. The fixture gives helpers that
// list matricules, open the form and highlight grid rows.
class RechercheDesDoublonsTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // Both rights are granted by default, so the edit and delete menu items start enabled. The
        // rights test overrides them for each case.
        session.Droits = {"ELEVE_MODIFICATION", "ELEVE_SUPPRESSION"};
    }

    void TearDown() override
    {
        // The form is destroyed first, so it cannot outlive the handlers cleared next or the year
        // the base fixture tears down.
        form.reset();
        SetModalFormHandler({});
        SetPreviewHandler({});
        StudentFixture::TearDown();
    }

    // Keeps only column 0 of each line, the matricule, in the order Rechercher gave. Tests can
    // then compare order as well as membership.
    QStringList matricules(const QList<DoublonsEleves::Ligne>& lines)
    {
        QStringList mats;
        for (const DoublonsEleves::Ligne& line : lines)
            mats.append(line.value(0));
        return mats;
    }

    // Searches a fresh reading of the groups. With the defaults (name key, empty text) it lists
    // every member of every group.
    QStringList listed(DoublonsEleves::Critere critere = DoublonsEleves::ParNomPrenom, const QString& text = {})
    {
        return matricules(DoublonsEleves::Rechercher(DoublonsEleves::Lire(), critere, text));
    }

    // Assigning the new form destroys any form still held. The grid is already filled when Create
    // returns, since tests read its rows right after.
    void open() { form = TRechercheDesDoublons::Create(nullptr, session); }

    // Highlights grid rows first to last (from 0), as a click and a shift-click do.
    void highlight(int first, int last)
    {
        // Setting the current cell first mirrors the click. The range then spans every column, so
        // whole rows count as highlighted.
        form->StringGridDoublons->setCurrentCell(first, 0);
        form->StringGridDoublons->setRangeSelected(
            QTableWidgetSelectionRange(first, 0, last, DoublonsEleves::Colonnes - 1), true);
    }

    std::unique_ptr<TRechercheDesDoublons> form;
};

// Each case stores exactly two students. They are listed only when their name and first name,
// joined with blanks removed and compared without case, give one key. Cyrillic and Greek letters
// shaped like Latin ones fold onto them, while Cyrillic letters with no Latin twin keep the pair
// apart.
TEST_F(RechercheDesDoublonsTest, KeysJoinNameAndFirstNameWithoutBlanks)
{
    struct Case {
        const char* what;
        QString nom1, pnom1, nom2, pnom2;
        bool duplicates;
    };
    const QList<Case> cases = {
        {"one blank or two", "AB", "CD", "AB", "C D", true},
        {"split elsewhere", "AB", "CD EF", "ABCD", "EF", true},
        {"case ignored", "Ab", "cd", "AB", "CD", true},
        {"no first name", "ABCD", QString(), "AB", "CD", true},
        {"a longer name", "AB", "CD", "AB", "CDE", false},
        // Twins stored before names were compared as they read.
        {"a Cyrillic look-alike letter", "\u0410BENA", "Marie", "ABENA", "Marie", true},
        {"a Greek look-alike letter", "ABENA", "\u039Carie", "ABENA", "Marie", true},
        {"Cyrillic letters that look like no Latin one", "\u041B\u0430\u0440\u0438\u0441\u0430", "", "LARISA", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying eleve, photos and personne starts each case from a bare year, so a group left
        // by an earlier case cannot enter the count.
        year("DELETE FROM eleve");
        year("DELETE FROM photos");
        year("DELETE FROM personne");
        addStudent({"12A001", c.nom1, c.pnom1});
        addStudent({"12A002", c.nom2, c.pnom2});
        // A pair gives either two lines or none: a student without a twin is never listed.
        EXPECT_EQ(listed().size(), c.duplicates ? 2 : 0);
    }
}

// A year made before names were stored composed may hold "ZZÉLODIE" with its
// accent typed as a separate mark (E + U+0301), which the program now never
// writes: the search pairs it with its composed twin, so the school can mend it.
TEST_F(RechercheDesDoublonsTest, TwinsStoredWithAnAccentAsASeparateMarkArePaired)
{
    addStudent({"05S002", "ZZÉLODIE", "Anne"});
    addStudent({"05L001", "ZZELODIE", "Anne"});
    // The raw update goes around the program, so the stored name keeps the decomposed form the
    // search must still pair.
    year("UPDATE personne SET nom = CONCAT('ZZE', _utf8mb4 0xCC81, 'LODIE') WHERE mat = '05L001'");
    // Checking the stored bytes makes sure the server did not recompose the name. Otherwise the
    // test would pass without exercising the pairing.
    ASSERT_EQ(year("SELECT HEX(nom) FROM personne WHERE mat = '05L001'").value(0, 0).toString(), "5A5A45CC814C4F444945");
    QStringList pair = listed();
    // Sorted because this test does not fix the order within the group.
    pair.sort();
    EXPECT_EQ(pair, QStringList({"05L001", "05S002"}));
}

TEST_F(RechercheDesDoublonsTest, GroupsListTheirMembersWithTheirStandingAndWhatTheyPaid)
{
    // The sixth field puts 12A001 in good standing, which its line shows as Oui. The other
    // students show Non.
    addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
    // The blank in "Mar ie" is kept in the displayed name, but the key drops it, so this student
    // pairs with AWA Marie.
    addStudent({"12B001", "AWA", "Mar ie", "6B", "F"});
    // BELLA has no twin, which is why only four lines come back.
    addStudent({"12A002", "BELLA", "Anne", "6A", "F"});
    addStudent({"12C001", "ZOA", "Paul", "5A", "M"});
    addStudent({"12C002", "ZOA", "Paul", "5A", "M"});
    addFee("Scolarité", "6E", {50000});
    // Gives 12A001 the tranches of the fee. The amount column counts receipts, not tranches.
    year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) "
         "SELECT '12A001', id, montant, 'V' FROM tranche");
    // The valid receipts 15000 and 2500 sum to the 17500 expected in the last column. Counting the
    // cancelled 1000 would give 18500.
    pay("12A001", "00001", 15000);
    pay("12A001", "00002", 2500);
    pay("12A001", "00003", 1000, "A"); // cancelled: not counted

    const QList<DoublonsEleves::Ligne> lines = DoublonsEleves::Rechercher(DoublonsEleves::Lire(), DoublonsEleves::ParNomPrenom, {});
    // Two AWA lines and two ZOA lines.
    ASSERT_EQ(lines.size(), 4);
    // The AWA line is picked by matricule, since this test does not fix which AWA comes first.
    QStringList awa = lines[0].value(0) == "12A001" ? lines[0] : lines[1];
    // Columns in order: matricule, name and first name, birth date as dd/MM/yyyy, place of birth,
    // sex, class, standing, and amount paid formatted with the report mask.
    EXPECT_EQ(awa, QStringList({"12A001", "AWA Marie", "06/05/2000", "Douala", "F", "6A", "Oui",
                                ReportMask::FormatNumber(17500, "#,##0.00")}));
    const QStringList other = lines[0].value(0) == "12A001" ? lines[1] : lines[0];
    EXPECT_EQ(other.value(1), "AWA Mar ie");
    EXPECT_EQ(other.value(6), "Non");
    EXPECT_EQ(other.value(7), ReportMask::FormatNumber(0, "#,##0.00"));
    // Members of one group follow one another.
    EXPECT_EQ(lines[0].value(1).left(3), lines[1].value(1).left(3));
    // The ZOA members are sorted because only their membership is checked here, not their order.
    QStringList zoa = {lines[2].value(0), lines[3].value(0)};
    zoa.sort();
    EXPECT_EQ(zoa, QStringList({"12C001", "12C002"}));
}

TEST_F(RechercheDesDoublonsTest, SearchTextFiltersMembersByPrefixNotWholeGroups)
{
    addStudent({"12A001", "AWA", "Marie"});
    addStudent({"13B001", "AWA", "Marie", "6B"});
    addStudent({"12A002", "ZOA", "Paul"});
    addStudent({"12A003", "ZOA", "Paul"});
    addStudent({"12A_04", "KOM", "Eric"});
    addStudent({"12AB04", "KOM", "Eric"});
    // Matricule prefix "13" keeps 13B001 alone. Its twin 12A001 is dropped rather than kept for
    // the sake of its group.
    EXPECT_EQ(listed(DoublonsEleves::ParMatricule, "13").size(), 1);
    // Blanks around the typed text are trimmed before matching.
    EXPECT_EQ(listed(DoublonsEleves::ParMatricule, " 13 "), QStringList({"13B001"}));
    EXPECT_EQ(listed(DoublonsEleves::ParNomPrenom, "ZOA").size(), 2);
    EXPECT_TRUE(listed(DoublonsEleves::ParNomPrenom, "Marie").isEmpty()); // a prefix of the whole name
    // What the user types is matched as it stands, wildcards included.
    EXPECT_EQ(listed(DoublonsEleves::ParMatricule, "12A_"), QStringList({"12A_04"}));
    // A lone percent sign is a plain character and matches nothing. Likewise the underscore above
    // matched only itself, which kept 12AB04 out.
    EXPECT_TRUE(listed(DoublonsEleves::ParMatricule, "%").isEmpty());
    // Quotes in the typed text are matched as characters, not as part of the statement, so no name
    // matches.
    EXPECT_TRUE(listed(DoublonsEleves::ParNomPrenom, "' OR '1'='1").isEmpty());
}

// A year of 3,000 students of whom 2,100 share 900 keys (name and first name
// split elsewhere, in lower case, without first name, accented) and some have
// paid: once the groups are read, a search is one statement, whatever the
// number of keys, and gives the rows, order and figures of one reading per key.
TEST_F(RechercheDesDoublonsTest, LargeYearIsReadInOneStatementWithTheRowsOfOneReadingPerKey)
{
    // Rows are built in memory and inserted in batches of 500, so three thousand students load in
    // a few statements.
    QList<QVariantList> personnes, eleves, recus;
    const auto add = [&](const QString& nom, const QVariant& pnom, const QString& classe) {
        // Matricules number students in order of creation, from 12A0000 upward, so each one is
        // unique.
        const QString mat = QStringLiteral("12A%1").arg(personnes.size(), 4, 10, QLatin1Char('0'));
        personnes.append({mat, nom, pnom});
        // Place of birth cycles over seven towns and standing alternates with the count. Both the
        // ordering and the Oui/Non column therefore vary inside a group.
        eleves.append({mat, QStringLiteral("Ville %1").arg(personnes.size() % 7), classe,
                       QString(personnes.size() % 2 ? "1" : "0")});
        // Every fifth student gets a valid receipt of 1000 plus his rank and a cancelled one of
        // 700. For example, the fifth student's line must show 1005, never 1705.
        if (personnes.size() % 5 == 0) {
            recus.append({mat + "V", mat, 1000 + personnes.size(), "V"});
            recus.append({mat + "A", mat, 700, "A"});
        }
    };
    // Each key gets two members whose name and first name are split differently. Every third key
    // gets a third member, giving 900 × 2 + 300 = 2100 duplicates.
    for (int key = 0; key < 900; ++key) {
        const QString code = QStringLiteral("%1").arg(key, 3, 10, QLatin1Char('0'));
        add("MBA" + code, "JEAN PAUL", "6A");
        // Every tenth key spells its second member with an accented letter. The final count of
        // 2100 shows that this member still pairs with the unaccented spellings.
        add(QString(key % 10 ? "MBA" : "MBÀ") + code + "JEAN", "PAUL", "6B");
        // On odd keys the third member is written in lower case with a double blank inside the
        // first name. On even keys he has the whole key as his name and no first name.
        if (key % 3 == 0)
            add(key % 2 ? "mba" + code : "MBA" + code + "JEANPAUL", key % 2 ? QVariant("jean  paul") : QVariant(), "5A");
    }
    // Students with unique names fill the year up to 3000. They belong to no group and must never
    // appear.
    for (int single = 0; personnes.size() < 3000; ++single)
        add(QStringLiteral("SEUL%1").arg(single), "ANNE", "5A");
    const SqlRunner runner = fixtureYear();
    runner.insertRows("INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES ", "(?, ?, ?, 'Camerounaise', 'élève')",
                      personnes, 500);
    runner.insertRows("INSERT INTO eleve (mat, sexe, dnais, lnais, idclasse, en_regle, exclu) VALUES ",
                      "(?, 'M', '2000-05-06', ?, ?, ?, '0')", eleves, 500);
    runner.insertRows("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES ", "(?, ?, ?, ?)",
                      recus, 500);

    // What one reading per key gave: the keys as the server groups them (in
    // the order of the keys names are compared by), then each key's members.
    const auto perKey = [&](const QString& searched, const QString& pattern) {
        // A std::map orders the groups by the key ElevesHomonymes::Cle derives, which is the group
        // order Rechercher must reproduce.
        std::map<QString, QList<DoublonsEleves::Ligne>> byKey;
        // Groups on the key as the server compares it, with blanks removed, and keeps only keys
        // with more than one member.
        const SqlResult keys = year("SELECT REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '') AS nom_prenom "
                                    "FROM personne P, eleve E WHERE P.mat = E.mat GROUP BY nom_prenom HAVING COUNT(*) > 1");
        for (int k = 0; k < keys.size(); ++k) {
            // One query per key, with the key and the pattern bound as parameters. This is the
            // slow reference that Rechercher's single statement must equal row for row.
            const SqlResult members = year(
                "SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, E.dnais, E.lnais, "
                "E.sexe, E.idclasse, IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle, (SELECT SUM(R.montant_du_versement) "
                "FROM recu R WHERE R.mat_eleve = E.mat AND R.etat = 'V') AS montant_verse FROM eleve E, personne P "
                "WHERE E.mat = P.mat AND REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '') = ? AND " +
                    searched + " LIKE ? ORDER BY nom ASC, pnom ASC, dnais ASC, lnais ASC, E.en_regle ASC",
                {keys.text(k, "nom_prenom"), pattern});
            // Members are appended rather than assigned, so they are all kept even if two server
            // keys give the same Cle.
            QList<DoublonsEleves::Ligne>& lines = byKey[ElevesHomonymes::Cle(keys.text(k, "nom_prenom"), {})];
            for (int row = 0; row < members.size(); ++row)
                lines.append({members.text(row, "mat"), members.text(row, "nomp"),
                              members.value(row, "dnais").toDate().toString("dd/MM/yyyy"), members.text(row, "lnais"),
                              members.text(row, "sexe"), members.text(row, "idclasse"), members.text(row, "en_regle"),
                              ReportMask::FormatNumber(members.value(row, "montant_verse").toDouble(), "#,##0.00")});
        }
        QList<DoublonsEleves::Ligne> lines;
        for (const auto& [key, members] : byKey)
            lines += members;
        return lines;
    };
    // The name column as the grid shows it. TRIM keeps a missing first name from leaving a
    // trailing blank.
    const QString byName = "TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))";
    struct Case {
        DoublonsEleves::Critere critere;
        QString typed, searched, pattern;
    };
    // An empty text lists every group; a name prefix narrows by name; a matricule prefix narrows
    // by matricule.
    const QList<Case> cases = {
        {DoublonsEleves::ParNomPrenom, "", byName, "%"},
        {DoublonsEleves::ParNomPrenom, "MBA01", byName, "MBA01%"},
        {DoublonsEleves::ParNomPrenom, "MBA", byName, "MBA%"},
        {DoublonsEleves::ParMatricule, "12A01", "P.mat", "12A01%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Groups are read before the observer is set, so only the search's own statements are
        // counted.
        const DoublonsEleves::Groupes groupes = DoublonsEleves::Lire();
        int statements = 0;
        // The observer only counts executed statements, ignoring their text and bound values.
        SqlRunner::SetStatementObserver([&](const QString&, const QVariantList&, const QVariantMap&) { ++statements; });
        const QList<DoublonsEleves::Ligne> lines = DoublonsEleves::Rechercher(groupes, c.critere, c.typed);
        // The observer is removed before the reference below runs its many queries.
        SqlRunner::SetStatementObserver({});
        EXPECT_EQ(statements, 1);
        const QList<DoublonsEleves::Ligne> expected = perKey(c.searched, c.pattern);
        // Guards against both sides agreeing on an empty list.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(lines, expected);
    }
    // 900 keys with two members each, plus 300 third members, give 2100 lines.
    EXPECT_EQ(DoublonsEleves::Rechercher(DoublonsEleves::Lire(), DoublonsEleves::ParNomPrenom, {}).size(), 2100);
}

TEST_F(RechercheDesDoublonsTest, FormListsTheGroupsAndFiltersAsTheUserTypes)
{
    addStudent({"12A001", "AWA", "Marie"});
    addStudent({"12A002", "AWA", "Marie", "6B"});
    open();
    EXPECT_EQ(form->windowTitle(), "Recherche des doublons");
    // The search starts on the name criterion.
    EXPECT_EQ(form->ComboBoxRecherche->currentText(), "Noms et prénoms");
    QTableWidget* grid = form->StringGridDoublons;
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(7)->text(), "Montant versé");
    EXPECT_EQ(grid->columnWidth(1), 250);
    EXPECT_EQ(QSet<QString>({grid->item(0, 5)->text(), grid->item(1, 5)->text()}), QSet<QString>({"6A", "6B"}));

    // The field upper-cases what is typed, and each change refilters the grid.
    QTest::keyClicks(form->EditRecherche, "bella");
    EXPECT_EQ(form->EditRecherche->text(), "BELLA");
    // Nobody listed: one empty line stays under the header.
    ASSERT_EQ(grid->rowCount(), 1);
    // The remaining row has no item at all, which tells an empty result apart from a listed
    // student.
    EXPECT_EQ(grid->item(0, 0), nullptr);
    // Changing the criterion and then the text refilters by matricule prefix.
    form->ComboBoxRecherche->setCurrentIndex(DoublonsEleves::ParMatricule);
    form->EditRecherche->setText("12A002");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "12A002");
}

// A long list gives its lines their cells as they come into view: every line
// scrolled to shows its student, down to the last.
TEST_F(RechercheDesDoublonsTest, LinesScrolledIntoViewShowTheirStudents)
{
    // 1200 students form 600 pairs, MBA000 to MBA599, all with first name PAUL, so every one of
    // them is listed.
    QList<QVariantList> personnes, eleves;
    for (int i = 0; i < 1200; ++i) {
        const QString mat = QStringLiteral("12A%1").arg(i, 4, 10, QLatin1Char('0'));
        personnes.append({mat, QStringLiteral("MBA%1").arg(i / 2, 3, 10, QLatin1Char('0'))});
        eleves.append({mat});
    }
    const SqlRunner runner = fixtureYear();
    runner.insertRows("INSERT INTO personne (mat, nom, pnom, typ) VALUES ", "(?, ?, 'PAUL', 'élève')", personnes, 500);
    runner.insertRows("INSERT INTO eleve (mat, sexe, idclasse) VALUES ", "(?, 'M', '6A')", eleves, 500);
    open();
    // Shown so the grid has a viewport; cells are given to rows as they are scrolled into view.
    form->show();
    QTableWidget* grid = form->StringGridDoublons;
    ASSERT_EQ(grid->rowCount(), 1200);
    for (const int row : {0, 600, 1199}) {
        // Scrolls in proportion to the row: row 600 maps to about half the maximum, and the last
        // row to the maximum.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() * row / 1199);
        ASSERT_NE(grid->item(row, 0), nullptr) << row;
        // Each cell must match the line Lignes holds for that row, not merely be filled.
        EXPECT_EQ(grid->item(row, 0)->text(), form->Lignes()[row].value(0));
        EXPECT_EQ(grid->item(row, 1)->text(), form->Lignes()[row].value(1));
    }
}

TEST_F(RechercheDesDoublonsTest, EditOpensTheHighlightedStudentAndKeepsHisPhoto)
{
    addStudent({"12A001", "AWA", "Marie", "6A", "F"});
    addStudent({"12A002", "AWA", "Marie", "6B", "F"});
    // A distinct photo for 12A002 lets the test check that saving the edit leaves it unchanged.
    year("UPDATE photos SET photo = ? WHERE matricule = '12A002'", {bitmapBytes(Qt::blue)});
    year("UPDATE eleve SET lnais = CONCAT('Douala ', mat)"); // grid order: by place of birth
    open();
    QStringList opened;
    // The handler stands in for the modal form. It records the matricule shown, changes the place
    // of birth and clicks BitBtn3 to save. Any other dialog is recorded as a question mark.
    SetModalFormHandler([&](QDialog& shown) {
        auto* edit = qobject_cast<TModifElv*>(&shown);
        opened.append(edit ? edit->EditMatricule->text() : "?");
        if (edit) {
            // The edit form's title ends with the name of the form that opened it.
            EXPECT_TRUE(edit->windowTitle().endsWith(" -  Recherche des doublons."));
            edit->EditLieuDeNaissance->setText("Yaoundé");
            edit->BitBtn3->click();
        }
        return 0;
    });

    // Nothing highlighted yet.
    form->ModifierMenuItem->trigger();
    EXPECT_TRUE(opened.isEmpty());
    // With nothing highlighted, only a warning comes and no form opens.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Impossible d'effectuer cette opération : \r\nsur un ensemble de données vide.");

    // Highlighting grid row 1 (zero-based) gives LigneSelectionnee 2, a one-based index.
    highlight(1, 1);
    ASSERT_EQ(form->LigneSelectionnee, 2);
    form->ModifierMenuItem->trigger();
    EXPECT_EQ(opened, QStringList({"12A002"}));
    EXPECT_EQ(year("SELECT lnais FROM eleve WHERE mat = '12A002'").text("lnais"), "Yaoundé");
    // The photo is read back byte for byte, so the save kept it.
    EXPECT_EQ(year("SELECT photo FROM photos WHERE matricule = '12A002'").value("photo").toByteArray(),
              bitmapBytes(Qt::blue));
    // The grid was rebuilt and nothing is highlighted any more: the row index
    // of the last selection is not reused.
    EXPECT_EQ(form->LigneSelectionnee, 0);
    // 12A002 stays on the second row because "Douala 12A001" still sorts before "Yaoundé".
    EXPECT_EQ(form->StringGridDoublons->item(1, 3)->text(), "Yaoundé");
    EXPECT_EQ(form->StringGridDoublons->item(1, 0)->text(), "12A002");
}

TEST_F(RechercheDesDoublonsTest, EditAndDeleteFollowTheRightsAndTheArchivedYear)
{
    struct Case {
        QStringList droits;
        bool canEditArchive;
        bool modify;
        bool remove;
    };
    // Each right enables only its own menu item. When the archived year cannot be edited, both
    // items are disabled whatever the rights.
    const QList<Case> cases = {
        {{"ELEVE_MODIFICATION", "ELEVE_SUPPRESSION"}, true, true, true},
        {{"ELEVE_MODIFICATION"}, true, true, false},
        {{"ELEVE_SUPPRESSION"}, true, false, true},
        {{"ELEVE_MODIFICATION", "ELEVE_SUPPRESSION"}, false, false, false},
    };
    for (const Case& c : cases) {
        session.Droits = c.droits;
        session.CanEditArchive = c.canEditArchive;
        open();
        EXPECT_EQ(form->ModifierMenuItem->isEnabled(), c.modify);
        EXPECT_EQ(form->SupprimerMenuItem->isEnabled(), c.remove);
        // Destroyed before the next case, so each case opens a fresh form that reads the changed
        // session.
        form.reset();
    }
}

TEST_F(RechercheDesDoublonsTest, DeleteRemovesTheHighlightedRangeAndRelistsTheRest)
{
    for (const char* mat : {"12A001", "12A002", "12A003"})
        addStudent({mat, "AWA", "Marie"});
    // An exam entry for 12A002 must go with the student, as the end of the test checks.
    year("INSERT INTO eleve_examen (mat_eleve, num_examen, num_serie, eps) VALUES ('12A002', 1, 1, 'A')");
    year("UPDATE eleve SET lnais = CONCAT('Douala ', mat)"); // grid order: by place of birth
    open();

    // An empty line, then a refusal at the question: nothing goes.
    form->SupprimerMenuItem->trigger();
    // Without a highlighted student, the form refuses before asking anything.
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez selectionner une ligne non vide"}));
    highlight(0, 0);
    // The queued No declines the confirmation, so all three students remain.
    answers = {MessageAnswer::No};
    form->SupprimerMenuItem->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 3);

    // With no answer queued, the question is accepted, as the deletion that follows shows.
    highlight(0, 0);
    form->SupprimerMenuItem->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = '12A001'"), 0);
    // 12A002 and 12A003 still share the key, so both stay listed.
    ASSERT_EQ(form->StringGridDoublons->rowCount(), 2);

    // Highlights both remaining rows, so one confirmation deletes the whole range.
    highlight(0, 1);
    form->SupprimerMenuItem->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve_examen"), 0);
    // The last one of the name is no longer a duplicate... and here none is left.
    ASSERT_EQ(form->StringGridDoublons->rowCount(), 1);
    EXPECT_EQ(form->StringGridDoublons->item(0, 0), nullptr);
    // The journal holds two entries, one per deletion. The second lists both matricules of the
    // range in grid order.
    const SqlResult journal = year("SELECT libelle, operation FROM journal ORDER BY numero");
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal.text(1, "libelle"), "Suppression des élèves : [12A002, 12A003]");
    EXPECT_EQ(journal.text(1, "operation"), "Suppression");
}

// One of the highlighted duplicates paid: nobody of the range is deleted.
TEST_F(RechercheDesDoublonsTest, AHighlightedStudentHoldingAValidReceiptStopsTheDeletion)
{
    for (const char* mat : {"12A001", "12A002"})
        addStudent({mat, "AWA", "Marie"});
    year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES ('00005/12', '12A002', 7500, 'V')");
    open();
    highlight(0, 1);
    form->SupprimerMenuItem->trigger();
    ASSERT_EQ(messages.size(), 1);  // refused before the question
    // The refusal names the student, his receipt and its amount in the report's number format.
    EXPECT_EQ(messages[0].text, validReceiptsRefusal("12A002", "un reçu valide (N° 00005/12)", "7 500"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recu"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    // Nothing was deleted, so the grid keeps both lines.
    EXPECT_EQ(form->StringGridDoublons->rowCount(), 2);
}

TEST_F(RechercheDesDoublonsTest, PrintedListNumbersTheGridLinesWithoutTheAmount)
{
    // The configuration row feeds the establishment name, address and phone in the report header.
    year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville) "
         "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL', 'Travail', 'Work', '12', '2233', 'Nordville')");
    for (const char* mat : {"12A001", "12A002", "12A003"})
        addStudent({mat, "AWA", "Marie"});
    addStudent({"12B001", "ZOA", "Paul", "6B"});
    addStudent({"12B002", "ZOA", "Paul", "6B"});
    open();
    QList<ReportDocument> previews;
    // The handler prepares the report instead of showing it, so its pages can be read.
    SetPreviewHandler([&](ReportPrintable& report) { previews.append(report.prepare()); });
    form->ButtonImprimer->click();
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews[0].pageCount(), 1);
    const ReportPage& page = previews[0].pages[0];
    EXPECT_EQ(page.item("TitreQRLabel")->text, "Liste des doublons");
    EXPECT_EQ(page.item("QRLabelNomEtablissementAnglais")->text, "NORDVILLE HIGH SCHOOL");
    EXPECT_EQ(page.item("QRLabelBoitePostaleTelephoneVilleAnglais")->text, "PO Box 12 Phone 2233 Nordville");
    EXPECT_EQ(page.item("QRLabelAnneeScolaireFrancais")->text, "Année scolaire: " + Year);
    EXPECT_EQ(page.item("QRLabelTitre1EN")->text, "REPUBLIC OF CAMEROON");
    QStringList numbers, mats;
    for (const ReportPrintedItem& item : page.itemsNamed("QRSysDataNumero"))
        numbers.append(item.text);
    for (const ReportPrintedItem& item : page.itemsNamed("QRLabelMatricule"))
        mats.append(item.text);
    // Numbers run from 1 to 5 over the five duplicates, in the grid's order.
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(mats, matricules(form->Lignes()));
    EXPECT_EQ(page.itemsNamed("QRLabelEnRegle")[0].text, "Non");
    // No one has paid, so every line's amount would be zero. Its absence from the page shows the
    // amount column is not printed.
    EXPECT_FALSE(page.texts().join("|").contains(ReportMask::FormatNumber(0, "#,##0.00")));

    // An empty grid still prints its page, header and footer, without a line.
    form->EditRecherche->setText("PERSONNE");
    form->ButtonImprimer->click();
    ASSERT_EQ(previews.size(), 2);
    ASSERT_EQ(previews[1].pageCount(), 1);
    EXPECT_TRUE(previews[1].pages[0].itemsNamed("QRLabelMatricule").isEmpty());
    EXPECT_EQ(previews[1].pages[0].item("QRLabelNomEtablissementFrancais")->text, "LYCEE DE NORDVILLE");
    EXPECT_TRUE(previews[1].pages[0].texts().join("|").contains("Imprimé le "));

    // Without the establishment's row the header keeps its layout.
    year("DELETE FROM configuration");
    // Built directly from no lines and the year, without the form.
    TFormImprimeListeDoublons report({}, Year);
    const ReportDocument bare = report.QuickRep1.prepare();
    EXPECT_EQ(bare.pages[0].item("QRLabelNomEtablissementFrancais")->text, "");
    const QString pdf = folder.filePath("doublons.pdf");
    // The prepared report can also be written to a PDF file.
    report.QuickRep1.savePdf(pdf);
    EXPECT_TRUE(QFile::exists(pdf));
}

// The matricule column, drawn for shorter matricules, printed "26E0169" for "26E01699".
TEST_F(RechercheDesDoublonsTest, PrintedMatriculesFitTheirColumnAtEveryZoom)
{
    // The eight-character matricule is the widest case the column must hold.
    TFormImprimeListeDoublons report({{"26E01699", "MBARGA Jean", "05/03/2012", "Yaoundé", "M", "6A", "Oui"},
                                      {"12A001", "AWA Marie", "06/05/2000", "Douala", "F", "6A", "Non"}},
                                     Year);
    const ReportPage page = report.QuickRep1.prepare().pages[0];
    const QList<ReportPrintedItem> matricules = page.itemsNamed("QRLabelMatricule");
    ASSERT_EQ(matricules.size(), 2);
    // Each resolution gives a device whose dots per metre drive the font metrics, so text is
    // measured as it would print at that zoom.
    for (const int dpi : {48, 72, 96, 120, 150, 200, 300, 600}) {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(int(dpi / 0.0254));
        device.setDotsPerMeterY(int(dpi / 0.0254));
        const double dotsPerMm = dpi / 25.4;
        for (const ReportPrintedItem& matricule : matricules) {
            const QFontMetricsF metrics(matricule.style.font.toQFont(), &device);
            // The text width plus padding on both sides, in device dots, must fit the label width
            // converted from millimetres. At 96 dpi, one millimetre is about 3.78 dots.
            EXPECT_LE(metrics.horizontalAdvance(matricule.text) + 2 * matricule.style.padding * dotsPerMm,
                      matricule.rect.width() * dotsPerMm)
                << matricule.text.toStdString() << " at " << dpi << " dpi";
        }
    }
    // The row still ends at the right margin.
    EXPECT_NEAR(page.itemsNamed("QRLabelEnRegle")[0].rect.right(), 200.0, 1e-6);
}

} // namespace
