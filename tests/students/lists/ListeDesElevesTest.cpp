/*
 * Tests the student lists. ListeDesEleves::Lire reads a list from a Critere (document kind, year,
 * class, level, section, without photo), and ListeDesEleves::Titre names it.
 * TFormCriteImpressionListeDesELeves either previews the two-column layout (Timp_listinsc_niv) or
 * the one-column layout (TFormEtatListeElevePortraitSingleColumn), or exports a workbook.
 * ListeDesElevesPieces reads the same list in pieces so pages can be laid out before the whole
 * result has been read. Preview, print and folder-chooser hooks are replaced by the tests to
 * capture prepared documents and are reset in TearDown.
 */
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/sql/StatementsSent.h"
#include "platform/ui/RadioGroup.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "platform/workbook/WorkbookReader.h"
#include "students/lists/EtatListeElevePortraitSingleColumn.h"
#include "students/lists/ListeDesEleves.h"
#include "students/lists/ListeDesElevesPieces.h"
#include "students/lists/imp_listinsc_nivU.h"
#include "students/StudentFixture.h"
#include "support/PrintedTextFit.h"
#include "students/lists/UnitCriteImpressionListeDesELeves.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

// 6A: AWA (girl, in good standing, with a photo), BELLA (girl, owes),
// CHOUPO (boy, owes, a tutor only); 6B: DIKA (boy, in good standing, father
// and mother); 5A: ETO (girl, owes); FOE excluded and GWET suspended in 6A.
class ListeDesElevesTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        // The fields after name and first names are class, sex and standing ("1" in good standing,
        // "0" owing); the seventh value marks 12A004 excluded and 12A005 suspended, so neither
        // appears in any list.
        addStudent({"12A001", "AWA", "Marie", "6A", "F", "1"});
        addStudent({"12A002", "BELLA", "Anne", "6A", "F", "0"});
        addStudent({"12A003", "CHOUPO", "Eric", "6A", "M", "0"});
        addStudent({"12B001", "DIKA", "Paul", "6B", "M", "1"});
        addStudent({"12C001", "ETO", "Rose", "5A", "F", "0"});
        addStudent({"12A004", "FOE", "Lydie", "6A", "F", "0", "1"});
        addStudent({"12A005", "GWET", "Yves", "6A", "M", "1", "2"});
        year("UPDATE photos SET photo = ? WHERE matricule = '12A001'", {bitmapBytes(Qt::blue)});
        year("UPDATE eleve SET tuteur = 'NJOYA Ali' WHERE mat = '12A003'");
        // 12B001 has a father, a mother and a tutor, and is a repeater; the one-column layout must
        // prefer the father.
        year("UPDATE eleve SET pere = 'DIKA Jean', mere = 'NGO Anne', tuteur = 'X', redoublant = '1' "
             "WHERE mat = '12B001'");
        year("UPDATE personne SET tel = '699001122' WHERE mat = '12B001'");
        // The fixture's year is registered as active in the central table.
        central("INSERT INTO annee_scolaire (code, active) VALUES (?, '1')", {Year});
    }

    void TearDown() override
    {
        // The form goes first, before the hooks that may still point at it.
        form.reset();
        // The preview lambda captures this, so leaving it installed after the test would leave a
        // dangling handler for the next one.
        SetPreviewHandler({});
        SetPrintHandler({});
        WorkbookFolderDialog::SetChooser({});
        StudentFixture::TearDown();
    }

    QStringList listed(const ListeDesEleves::Critere& critere)
    {
        // Matricules are returned in result order, so comparisons also check the ordering by name.
        const SqlResult rows = ListeDesEleves::Lire(critere);
        QStringList mats;
        for (int i = 0; i < rows.size(); ++i)
            mats.append(rows.text(i, "mat"));
        return mats;
    }

    // Only the document kind, year, class code and level code are set; labels stay empty, so Lire
    // must not need them.
    ListeDesEleves::Critere critere(int document, const QString& classe = {}, const QString& niveau = {})
    {
        ListeDesEleves::Critere c;
        c.Document = document;
        c.Annee = Year;
        c.CodeClasse = classe;
        c.CodeNiveau = niveau;
        return c;
    }

    void open(ListeDesEleves::Document document)
    {
        form = TFormCriteImpressionListeDesELeves::Create(nullptr, session, document);
        // Every preview prepares the report at once and keeps the document, so tests read its
        // pages after the click returns.
        SetPreviewHandler([this](ReportPrintable& report) { previews.append(report.prepare()); });
    }

    void choose(QComboBox* combo, const QString& text)
    {
        // MatchStartsWith lets a test choose by the start of an entry. A failed ASSERT here only
        // leaves this helper, so the caller continues.
        const int index = combo->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }

    static QStringList texts(const ReportDocument& document, const char* name)
    {
        QStringList values;
        // Texts are gathered across all pages in page order.
        for (const ReportPage& page : document.pages)
            for (const ReportPrintedItem& item : page.itemsNamed(QLatin1String(name)))
                values.append(item.text);
        return values;
    }

    std::unique_ptr<TFormCriteImpressionListeDesELeves> form;
    QList<ReportDocument> previews;
};

TEST_F(ListeDesElevesTest, EachListHoldsItsActiveStudentsByName)
{
    using L = ListeDesEleves;
    // The provisional list holds the five active students. Good standing keeps 12A001 and 12B001.
    // In 6A the owing students are 12A002 and 12A003.
    EXPECT_EQ(listed(critere(L::Provisoire)), QStringList({"12A001", "12A002", "12A003", "12B001", "12C001"}));
    EXPECT_EQ(listed(critere(L::EnRegle)), QStringList({"12A001", "12B001"}));
    EXPECT_EQ(listed(critere(L::Insolvables, "6A")), QStringList({"12A002", "12A003"}));
    // Level 6E covers classes 6A and 6B, which leaves out 12C001 in 5A.
    EXPECT_EQ(listed(critere(L::Provisoire, {}, "6E")), QStringList({"12A001", "12A002", "12A003", "12B001"}));
    L::Critere section = critere(L::Provisoire);
    section.IdSection = sectionId;
    EXPECT_EQ(listed(section).size(), 5);
    L::Critere noPhoto = critere(L::Provisoire, "6A");
    noPhoto.SansPhoto = true;
    // In 6A, only 12A001 has a photo, so the without-photo filter keeps the other two.
    EXPECT_EQ(listed(noPhoto), QStringList({"12A002", "12A003"}));
    // Without a registered previous year every student is new.
    EXPECT_EQ(listed(critere(L::Nouveaux)).size(), 5);
}

TEST_F(ListeDesElevesTest, NewStudentsAreThoseAbsentFromThePreviousYear)
{
    createOtherYear("2010/2011");
    central("INSERT INTO annee_scolaire (code, active) VALUES ('2010/2011', '0')");
    // 12A002 and 12C001 already appear in the previous year's database, so they are no longer new.
    year("INSERT INTO bd_2010_2011.eleve (mat, sexe, idclasse) VALUES ('12A002', 'F', '5X'), ('12C001', 'F', '6X')");
    EXPECT_EQ(listed(critere(ListeDesEleves::Nouveaux)), QStringList({"12A001", "12A003", "12B001"}));
}

TEST_F(ListeDesElevesTest, ARegisteredPreviousYearWithoutItsDatabaseIsToldClearly)
{
    // The previous year is registered centrally but its database was never created. Clicking must
    // raise a single error naming that year and give no preview.
    central("INSERT INTO annee_scolaire (code, active) VALUES ('2010/2011', '0')");
    open(ListeDesEleves::Nouveaux);
    form->BitBtn1->click();
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith("La base de données de l'année scolaire 2010/2011 est introuvable"));
}

// When several choices are set, the class wins over the level, and the level over the section.
// "Elèves sans photo" is named only when nothing else is chosen. The spacing around the colons is
// part of each expected title.
TEST_F(ListeDesElevesTest, TitlesNameTheMostSpecificChoice)
{
    struct Case {
        int document;
        bool classe, niveau, section, sansPhoto;
        QString title;
    };
    const QList<Case> cases = {
        {0, true, true, true, false, "Liste provisoire des élèves en classe de : 6A - Sixième A"},
        {0, false, true, true, false, "Liste provisoire des élèves dans le niveau : 6E - Sixième"},
        {0, false, false, true, false, "Liste provisoire des élèves de la section : Francophone"},
        {0, false, false, false, true, "Liste provisoire des élèves : Elèves sans photo"},
        {1, true, false, false, false, "Liste des élèves inscrits en classe de :6A - Sixième A"},
        {1, false, false, false, false, "Liste des élèves inscrits"},
        {2, false, true, false, false, "Liste des insolvables dans le niveau :6E - Sixième"},
        {2, false, false, true, false, "Liste des insolvables dans la section : Francophone"},
        {3, false, true, false, false, "Liste des nouveaux élèves  dans le niveau :6E - Sixième"},
        {3, false, false, false, false, "Liste des nouveaux élèves"},
    };
    for (const Case& k : cases) {
        ListeDesEleves::Critere c;
        c.Document = k.document;
        if (k.classe) {
            c.CodeClasse = "6A";
            c.LibelleClasse = "Sixième A";
        }
        if (k.niveau) {
            c.CodeNiveau = "6E";
            c.NomNiveau = "Sixième";
        }
        if (k.section) {
            c.IdSection = sectionId;
            c.LibelleSection = "Francophone";
        }
        c.SansPhoto = k.sansPhoto;
        EXPECT_EQ(ListeDesEleves::Titre(c), k.title);
    }
}

TEST_F(ListeDesElevesTest, DialogPrintsTheLayoutOfTheChoice)
{
    // One identity row gives the responsible's quality and the town the list's footer prints.
    year("INSERT INTO configuration (nom_fr, prefixe_qualite_responsable, qualite_responsable, localisation) "
         "VALUES ('LYCEE DE NORDVILLE', 'Le', 'Proviseur', 'Nordville')");
    open(ListeDesEleves::Insolvables);
    EXPECT_EQ(form->Label4->text(), "ELEVES INSOLVABLES");
    EXPECT_EQ(form->windowTitle(), QCoreApplication::applicationName() + " - Sélectionner une classe");
    // The class combo starts on its first entry.
    EXPECT_EQ(form->ComboBoxClasse->currentIndex(), 0);

    // A class in two columns: the class list's layout.
    choose(form->ComboBoxNiveau, "Sixième");
    choose(form->ComboBoxClasse, "Sixième A");
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    // In two columns the class column is left out when a single class is chosen. Counts are split
    // by sex; here 12A002 is a girl and 12A003 a boy.
    EXPECT_EQ(texts(previews[0], "QRDBText1"), QStringList({"12A002", "12A003"}));
    EXPECT_TRUE(texts(previews[0], "QRDBTextClasse").isEmpty());
    EXPECT_EQ(texts(previews[0], "QRLabel1"), QStringList({"Liste des élèves insolvables en classe de :6A - Sixième A"}));
    EXPECT_EQ(texts(previews[0], "QRLabelResponsable"), QStringList({"Le Proviseur"}));
    EXPECT_TRUE(texts(previews[0], "QRLabelLocalisation").value(0).startsWith("Nordville le "));
    EXPECT_EQ(texts(previews[0], "QRExprEffectif"),
              QStringList({"Effectif : 2  Soit 1 Fille(s), 1 Garçon(s) et 0 Non Identifié(s)"}));

    // The same class in one column: no class column.
    form->RadioGroupFormatEtat->SetItemIndex(1);
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(texts(previews[1], "RegistrationNumberQRLabel"), QStringList({"12A002", "12A003"}));
    EXPECT_TRUE(texts(previews[1], "ClasseQRLabel").isEmpty());
    EXPECT_FALSE(previews[1].pages[0].texts().contains("Classe"));
    // 12A002 has no parent, and 12A003 has only a tutor, which fills the parent column.
    EXPECT_EQ(texts(previews[1], "ParentQRLabel"), QStringList({"", "NJOYA Ali"}));

    // The whole school in one column, then in two.
    choose(form->ComboBoxNiveau, "Tous");
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(texts(previews[2], "ClasseQRLabel"), QStringList({"6A", "6A", "5A"}));
    EXPECT_EQ(texts(previews[2], "QRLabelStateffectif"), QStringList({"3"}));
    EXPECT_EQ(texts(previews[2], "QRLabelStatfilles"), QStringList({"2"}));
    form->RadioGroupFormatEtat->SetItemIndex(0);
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 4);
    EXPECT_EQ(texts(previews[3], "QRDBTextClasse"), QStringList({"6A", "6A", "5A"}));

    // Nobody matches.
    form->CheckBoxStudentWithoutPicture->setChecked(true);
    choose(form->ComboBoxNiveau, "Cinquième");
    year("UPDATE photos SET photo = ? WHERE matricule = '12C001'", {bitmapBytes(Qt::red)});
    messages.clear();
    form->BitBtn1->click();
    EXPECT_EQ(previews.size(), 4);
    EXPECT_EQ(messageTexts(), QStringList({"Aucun élève ne respecte ces critères."}));
}

TEST_F(ListeDesElevesTest, OneColumnLineShowsRepeaterBirthParentAndContact)
{
    // The good-standing list in one column: 12A001 and 12B001.
    open(ListeDesEleves::EnRegle);
    form->RadioGroupFormatEtat->SetItemIndex(1);
    form->BitBtn1->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(texts(previews[0], "RegistrationNumberQRLabel"), QStringList({"12A001", "12B001"}));
    EXPECT_EQ(texts(previews[0], "NameSurnameQRLabel"), QStringList({"AWA Marie", "DIKA Paul"}));
    // "O" marks the repeater 12B001. The parent column shows the father, not the tutor "X". The
    // contact is the student's phone.
    EXPECT_EQ(texts(previews[0], "RepeaterQRLabel"), QStringList({"", "O"}));
    EXPECT_EQ(texts(previews[0], "BornOnQRLabel"), QStringList({"06/05/2000", "06/05/2000"}));
    EXPECT_EQ(texts(previews[0], "ParentQRLabel"), QStringList({"", "DIKA Jean"}));
    EXPECT_EQ(texts(previews[0], "ParentContactQRLabel"), QStringList({"", "699001122"}));
    EXPECT_EQ(texts(previews[0], "QRLabelStatredoublants"), QStringList({"1"}));
    const QString pdf = folder.filePath("liste.pdf");
    // The handler is swapped to save a PDF; it captures the local path by reference, which is
    // valid because the click runs it synchronously.
    SetPreviewHandler([&](ReportPrintable& report) { report.savePdf(pdf); });
    form->BitBtn1->click();
    EXPECT_TRUE(QFile::exists(pdf));
}

// The one-column list dropped every first name of a long name (two lines
// at 6 pt, then cut): a long name, place or parent now takes more lines, its
// row growing evenly, and one class's list gives the class's room to the names.
TEST_F(ListeDesElevesTest, OneColumnLineKeepsLongNamesWhole)
{
    // 12A001 gets column-length names, a birth place and a father.
    const FullLengthTexts full;
    year("UPDATE personne SET nom = ?, pnom = ? WHERE mat = '12A001'", {full.surname, full.firstNames});
    year("UPDATE eleve SET lnais = ?, pere = ? WHERE mat = '12A001'", {full.birthPlace, full.surname});
    open(ListeDesEleves::EnRegle);
    form->RadioGroupFormatEtat->SetItemIndex(1);
    // The same list is checked for the whole school, then for class 6A alone; the combos keep the
    // class chosen on the second pass.
    for (const char* classe : {"Tous", "Sixième A"}) {
        SCOPED_TRACE(classe);
        if (QLatin1String(classe) != QLatin1String("Tous")) {
            choose(form->ComboBoxNiveau, "Sixième");
            choose(form->ComboBoxClasse, classe);
        }
        previews.clear();
        form->BitBtn1->click();
        ASSERT_EQ(previews.size(), 1);
        const ReportPage& page = previews[0].pages[0];
        EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
        // By name: AWA's long name comes after DIKA.
        const int row = int(texts(previews[0], "NameSurnameQRLabel").indexOf(full.surname + " " + full.firstNames));
        ASSERT_GE(row, 0);
        EXPECT_EQ(texts(previews[0], "BornAtQRLabel").value(row), full.birthPlace);
        EXPECT_EQ(texts(previews[0], "ParentQRLabel").value(row), full.surname);
        // The row is even: every cell as tall as the tallest.
        const QList<ReportPrintedItem> names = page.itemsNamed("NameSurnameQRLabel");
        const QList<ReportPrintedItem> numbers = page.itemsNamed("QRSysDataNumero");
        EXPECT_GT(names[row].rect.height(), 5.0);
        // Every cell of a row takes the height of its tallest cell; the row number cell is
        // compared to the name cell.
        EXPECT_DOUBLE_EQ(numbers[row].rect.height(), names[row].rect.height());
    }
    // One class: the names take the class's room, and the row still ends at the margin.
    const ReportPage& oneClass = previews[0].pages[0];
    EXPECT_NEAR(oneClass.itemsNamed("NameSurnameQRLabel").last().rect.width(), 62.0, 1e-6);
    EXPECT_NEAR(oneClass.itemsNamed("ParentContactQRLabel")[0].rect.right(), 200.0, 1e-6);
}

// What a document prints, page by page and where, but the time it was printed.
QStringList printed(const ReportDocument& document)
{
    // One line per printed item: page index, name, text, left and top. The other system data items
    // are left out because they print the time, which would make two runs of the same list differ.
    QStringList lines;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const ReportPrintedItem& item : document.pages[page].items)
            if (item.kind != ReportItemKind::SystemData || item.name.startsWith("QRSysData1")
                || item.name == "QRSysDataNumero")
                lines.append(QString("%1 %2 %3 %4 %5")
                                 .arg(page)
                                 .arg(item.name, item.text)
                                 .arg(item.rect.left())
                                 .arg(item.rect.top()));
    return lines;
}

// Reading a list in pieces must print exactly what reading it in one go prints. When the dialog
// reads the pieces, the first page must be laid out from the first piece alone.
TEST_F(ListeDesElevesTest, TheListsReadInPiecesPrintWhatOneReadPrintsTheirFirstPageFromTheFirstPiece)
{
    // Enough students for several pages and pieces; namesakes (one without
    // first names) straddle the pieces' ends, the odd one out of good standing.
    for (int i = 0; i < 320; ++i) {
        // Matricules run from 13X000 to 13X319. Every three share a surname (i / 3), so i = 0..2
        // are all NOM000. Classes alternate 5A and 6A. Every fifth student (i % 5 == 0) is a girl,
        // and every seventh (i % 7 == 0) owes.
        const QString mat = QString("13X%1").arg(i, 3, 10, QChar('0'));
        addStudent({mat, QString("NOM%1").arg(i / 3, 3, 10, QChar('0')), "Jean", i % 2 ? "6A" : "5A",
                    i % 5 ? "M" : "F", i % 7 ? "1" : "0"});
    }
    // 13X004 and 13X005 share NOM001 with 13X003 and lose their first names, so namesakes with and
    // without first names sit side by side.
    year("UPDATE personne SET pnom = NULL WHERE mat IN ('13X004', '13X005')");
    using Layout = std::function<ReportDocument(const ReportDataSource&, const ReportPrintable::PageReady&)>;
    const QList<QPair<const char*, Layout>> layouts = {
        {"two columns",
         [this](const ReportDataSource& students, const ReportPrintable::PageReady& ready) {
             Timp_listinsc_niv report;
             report.Annee = Year;
             report.SetDataSet(students);
             return report.QuickRep1.prepareInPages(ready);
         }},
        {"one column", [this](const ReportDataSource& students, const ReportPrintable::PageReady& ready) {
             TFormEtatListeElevePortraitSingleColumn report;
             report.Annee = Year;
             report.typeliste = 3;
             report.SetDataSet(students);
             return report.QuickRep1.prepareInPages(ready);
         }}};
    for (const auto& [name, layout] : layouts) {
        for (const int document : {int(ListeDesEleves::Provisoire), int(ListeDesEleves::EnRegle)}) {
            SCOPED_TRACE(QString("%1, list %2").arg(name).arg(document).toStdString());
            const ListeDesEleves::Critere chosen = critere(document);
            const QStringList whole = printed(layout(ReportDataSource::FromResult(ListeDesEleves::Lire(chosen)), {}));
            // The last printed line's page index must exceed 1, or paging would go untested.
            ASSERT_GT(whole.last().section(' ', 0, 0).toInt(), 1) << "one page proves nothing";
            // Pieces of 7 rows onwards end inside groups of namesakes.
            const auto small = std::make_shared<ListeDesElevesPieces>(chosen, 7);
            EXPECT_EQ(printed(layout(ListeDesElevesPieces::Source(small), {})), whole);

            // As the dialog reads it: the first piece, read to know the list
            // is not empty, lays out the first page on its own.
            const auto pieces = std::make_shared<ListeDesElevesPieces>(chosen);
            // isEmpty reads the first piece, as the dialog does; statements are counted only after
            // it, so that read is not counted below.
            ASSERT_FALSE(pieces->isEmpty());
            int lastPiece = -1;
            // -2 and -1 stand for "first page never reached", so the checks fail if the callback
            // never runs.
            int lastPieceAtFirstPage = -2;
            // The source records the highest piece requested so far, so the first-page callback
            // can see how far reading had gone.
            const ReportDataSource source = ReportDataSource::FromPieces([&](int n) {
                lastPiece = n;
                return pieces->piece(n);
            });
            const qint64 before = StatementsSent();
            qint64 statementsAtFirstPage = -1;
            const ReportDocument read = layout(source, [&](const ReportPage&) {
                if (statementsAtFirstPage < 0) {
                    lastPieceAtFirstPage = lastPiece;
                    statementsAtFirstPage = StatementsSent() - before;
                }
            });
            // Up to the first page the header's own reads, no row read again.
            const qint64 beforeHeader = StatementsSent();
            // An empty source is laid out to count the statements the page header issues by
            // itself.
            layout(ReportDataSource::FromRows({}), {});
            EXPECT_EQ(lastPieceAtFirstPage, 0);
            // Up to the first page the only statements are the header's own: piece 0 is not read
            // again and no later piece is needed yet. lastPiece > 0 shows the rest was read
            // afterwards.
            EXPECT_EQ(statementsAtFirstPage, StatementsSent() - beforeHeader);
            EXPECT_GT(lastPiece, 0);
            EXPECT_EQ(printed(read), whole);
        }
    }
}

TEST_F(ListeDesElevesTest, ExportWritesTheWholeResultToANamedWorkbook)
{
    // The name is LISTE_, the date-time to the millisecond as 17 digits, then a three-digit
    // counter: 2012-03-04 05:06:07.089 with 7 gives 20120304050607089_007.
    EXPECT_EQ(ListeDesEleves::NomFichierExport(QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7, 89)), 7),
              "LISTE_20120304050607089_007");
    // The folder chooser is replaced so the export goes into the fixture's folder without a
    // dialog.
    WorkbookFolderDialog::SetChooser([this](const QString&) { return folder.path(); });
    open(ListeDesEleves::Provisoire);
    choose(form->ComboBoxNiveau, "Sixième");
    form->CheckBoxExportToExcel->setChecked(true);
    form->BitBtn1->click();
    // With export checked the dialog writes a workbook instead of previewing.
    EXPECT_TRUE(previews.isEmpty());
    const QStringList files = QDir(folder.path()).entryList({"LISTE_*.xlsx"});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^LISTE_\\d{17}_\\d{3}\\.xlsx$").match(files[0]).hasMatch());
    const WorkbookReader workbook = WorkbookReader::Open(folder.filePath(files[0]));
    // Sheet 0 holds the list's title in row 1, column 1.
    EXPECT_EQ(workbook.cellText(0, 1, 1), "Liste provisoire des élèves dans le niveau : 6E - Sixième");
    // Every column the list read, under readable headings, the rows numbered.
    QStringList header;
    // Row 4 holds 16 headings, and column 17 is read to show no extra column follows.
    for (int column = 1; column <= 17; ++column)
        header.append(workbook.cellText(0, 4, column));
    EXPECT_EQ(header, QStringList({"N°", "Matricule", "Nom(s)", "Prénom(s)", "Sexe", "Redoublant", "Né(e) le",
                                   "Lieu de naissance", "Père", "Mère", "Tuteur", "Contact", "Classe", "Niveau",
                                   "Section", "N° de la section", ""}));
    QStringList mats;
    // Rows 5 to 8 hold the four 6E students, numbered from 1; row 9 is empty, so the export has no
    // extra rows.
    for (int row = 5; row <= 8; ++row)
        mats.append(workbook.cellText(0, row, 1) + " " + workbook.cellText(0, row, 2));
    EXPECT_EQ(mats, QStringList({"1 12A001", "2 12A002", "3 12A003", "4 12B001"}));
    EXPECT_EQ(workbook.cellText(0, 9, 2), "");
}

} // namespace
