/*
 * Drives the journal window TJournal through its widgets against a year database seeded with users
 * and journal rows, and checks both the grid and the printed report. The fixture opens a fresh
 * form through ResetForYear. It installs a preview handler that counts previews, keeps the
 * prepared document and writes a PDF when a path is set. Tests set the period pickers, filters and
 * header clicks, then identify grid rows by their date and time cells. JournalPrintTest adds a
 * configuration row and inspects the printed pages' labels, bands and cells.
 */
#include "data/EntitySupport.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/Report.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportUnits.h"
#include "platform/sql/AppError.h"
#include "shell/admin/JournalU.h"
#include "shell/ShellFixture.h"
#include "support/ModalDriver.h"
#include "support/PrintedTextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

// Domain texts as written into journal rows; the filter tests look these same texts up in the
// domain picker with findText.
const QString elements = QStringLiteral("Gestion des elements de base");
const QString eleves = QStringLiteral("Gestion des eleves");
const QString versements = QStringLiteral("Gestion des versements");
const QString administration = QStringLiteral("Administration de la Base de donnees");

// The viewer on the 2011/2012 journal, opened as the menu opens it, its
// period then set to the school year so that the rows below are all in it
// except the two that lie just outside.
class JournalTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The account added with 0 in its third field, ancien, is the one missing from the user
        // picker in the opening test.
        addUser("admin", "x", "1", "0", "Administrateur");
        addUser("secretaire", "x", "1", "0", "Secrétaire Marie");
        addUser("ancien", "x", "0", "0", "Ancien Compte");
        // Every print preview comes here instead. The count, the prepared document and, when
        // pdfPath is set, a PDF file are what the print tests inspect.
        SetPreviewHandler([this](ReportPrintable& report) {
            ++previews;
            printed = report.prepare();
            if (!pdfPath.isEmpty())
                report.savePdf(pdfPath);
        });
    }

    void TearDown() override
    {
        // The handler captures this, so it is cleared before the fixture goes away. The form is
        // destroyed before ShellFixture::TearDown releases what it set up.
        SetPreviewHandler({});
        form.reset();
        ShellFixture::TearDown();
    }

    void addRow(const QString& utilisateur, const QVariant& libelle, const QString& operation,
                const QString& domaine, const QDate& date, const QTime& heure,
                const QString& poste = QStringLiteral("SECRETARIAT-192.168.1.20"))
    {
        year("INSERT INTO journal (utilisateur, libelle, poste, operation, domaine, date, heure) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {utilisateur, libelle, poste, operation, domaine, date, heure});
    }

    // Seven rows fall inside 1 Sep 2011 to 30 Jun 2012. One is written under SECRETAIRE to test
    // case-insensitive user matching, and one has a NULL label.
    void addSchoolYearRows()
    {
        addRow("admin", "Ajout de la banque: BICEC", "Ajout", elements, {2011, 9, 5}, {8, 15});
        addRow("SECRETAIRE", "Suppression de l'élève : 12K001", "Suppression", eleves, {2011, 10, 10}, {10, 30});
        addRow("admin", "Connexion réussie", "Connexion", administration, {2011, 9, 1}, {7, 0});
        addRow("admin", "Arrêt de l'application", "Arrêt", administration, {2011, 10, 10}, {23, 59});
        addRow("secretaire", "Remise de 50% à O'NEIL", "Modification", versements, {2012, 6, 30}, {12, 0});
        addRow("admin", "Remise de 500 F", "Modification", versements, {2011, 11, 11}, {9, 0});
        // A null QString variant, so libelle is stored as NULL rather than as an empty text.
        addRow("admin", QVariant(QMetaType::fromType<QString>()), "Déconnexion", administration, {2011, 11, 11},
               {18, 0});
        // One day before the period starts and one day after it ends.
        addRow("admin", "Hors période", "Ajout", elements, {2011, 8, 31}, {12, 0});
        addRow("admin", "Après", "Ajout", elements, {2012, 7, 1}, {12, 0});
    }

    TJournal& open()
    {
        // Assigning a new form destroys the previous one, so each call starts from the state
        // ResetForYear sets up.
        form = std::make_unique<TJournal>();
        form->ResetForYear(Year);
        return *form;
    }

    TJournal& openOnSchoolYear()
    {
        addSchoolYearRows();
        TJournal& journal = open();
        // Each picker change refreshes the grid, so the list already covers the school year when
        // this returns.
        journal.DateTimePickerDateDebut->setDate({2011, 9, 1});
        journal.DateTimePicker2->setDate({2012, 6, 30});
        return journal;
    }

    // Each row of the grid as "date heure", which tells the rows apart.
    QStringList moments() const
    {
        QStringList rows;
        for (int row = 0; row < form->DBGrid1->model()->rowCount(); ++row)
            rows.append(cell(row, 1) + QLatin1Char(' ') + cell(row, 2));
        return rows;
    }

    QString cell(int row, int column) const
    {
        const QModelIndex index = form->DBGrid1->model()->index(row, column);
        return index.isValid() ? index.data().toString() : QStringLiteral("<none>");
    }

    QStringList items(const QComboBox* combo) const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }

    // Finds the column by its header text and clicks the middle of its section, so sorting goes
    // through the same header path as a mouse click. The header has section geometry only once the
    // form is shown.
    void clickTitle(const QString& title)
    {
        QHeaderView* header = form->DBGrid1->horizontalHeader();
        for (int column = 0; column < form->DBGrid1->model()->columnCount(); ++column) {
            if (form->DBGrid1->model()->headerData(column, Qt::Horizontal).toString() == title) {
                const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                    header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
                return;
            }
        }
        ADD_FAILURE() << "no title " << title.toStdString();
    }

    std::unique_ptr<TJournal> form;
    // Number of previews since SetUp.
    int previews = 0;
    // The last prepared document.
    ReportDocument printed;
    // When this is empty, no PDF is written.
    QString pdfPath;
};

TEST_F(JournalTest, OpensOnThisYearsRowsNewestFirstWithEveryFilterAtItsStart)
{
    const QDate today = QDate::currentDate();
    const QDate newYear(today.year(), 1, 1);
    // The default period runs from 1 January to today. Of these three rows, the one dated 31
    // December of last year is left out.
    addRow("admin", "Ajout de la classe 6E1", "Ajout", elements, newYear, {7, 5}, "BUREAU-10.0.0.2");
    addRow("secretaire", "Modification du niveau 6E", "Modification", elements, today, {23, 59});
    addRow("admin", "L'an dernier", "Ajout", elements, newYear.addDays(-1), {12, 0});

    TJournal& journal = open();
    EXPECT_EQ(journal.windowTitle(), ApplicationTitle() + " - Journal des opérations sur la base de données.");
    // The default sort is numero DESC.
    EXPECT_EQ(journal.Trich, "numero");
    EXPECT_EQ(journal.Trisens, "DESC");
    EXPECT_EQ(journal.AnneeScolaire, Year);
    // Active users only, after the entry for all.
    EXPECT_EQ(items(journal.ComboBoxUtilisateur), QStringList({"Tout", "Administrateur", "Secrétaire Marie"}));
    EXPECT_EQ(items(journal.ComboBoxOperation),
              QStringList({"(Toutes les opérations)", "Ajout", "Consultation", "Modification", "Suppression",
                           "Impression", "Connexion"}));
    // The ten domains plus the entry for all of them.
    EXPECT_EQ(journal.ComboBoxDomaine->count(), 11);
    EXPECT_EQ(journal.ComboBoxDomaine->itemText(0), "(Tous les domaines)");
    EXPECT_EQ(journal.ComboBoxDomaine->itemText(10), "Gestion des SMS");
    for (const QComboBox* combo : {journal.ComboBoxUtilisateur, journal.ComboBoxOperation, journal.ComboBoxDomaine})
        EXPECT_EQ(combo->currentIndex(), 0) << combo->objectName().toStdString();
    EXPECT_EQ(journal.DateTimePickerDateDebut->date(), newYear);
    EXPECT_EQ(journal.DateTimePicker2->date(), today);
    // The time filter starts unticked and spans the whole day.
    EXPECT_FALSE(journal.CheckBox5->isChecked());
    EXPECT_EQ(journal.DateTimePicker3->time(), QTime(0, 0));
    EXPECT_EQ(journal.DateTimePicker4->time(), QTime(23, 59, 59, 999));

    ASSERT_EQ(journal.DBGrid1->model()->rowCount(), 2);
    const auto row = [&](int r) {
        QStringList texts;
        for (int column = 0; column < journal.DBGrid1->model()->columnCount(); ++column)
            texts.append(cell(r, column));
        return texts;
    };
    const QString format = QStringLiteral("dd/MM/yyyy");
    // The grid columns are user, date, time, workstation, domain and operation. Today's row is
    // first because the default order puts later dates first.
    EXPECT_EQ(row(0), QStringList({"secretaire", today.toString(format), "23:59", "SECRETARIAT-192.168.1.20",
                                   elements, "Modification"}));
    EXPECT_EQ(row(1), QStringList({"admin", newYear.toString(format), "07:05", "BUREAU-10.0.0.2", elements,
                                   "Ajout"}));
    // The memo shows the label of the current row, and the first row is current after loading.
    EXPECT_EQ(journal.Memo1->toPlainText(), "Modification du niveau 6E");
    journal.DBGrid1->setCurrentIndex(journal.DBGrid1->model()->index(1, 0));
    EXPECT_EQ(journal.Memo1->toPlainText(), "Ajout de la classe 6E1");

    // The viewer is also the recorder: its rows appear at the next refresh
    // (a save's, written here outside one).
    writeBelowSaves();
    journal.UpdateJournal("admin", "Consultation du journal", "Consultation", administration);
    // The new row falls inside the default period, so the count goes from 2 to 3.
    journal.RafraichirTab();
    EXPECT_EQ(journal.DBGrid1->model()->rowCount(), 3);

    // Opening again puts back what a user changed.
    journal.CheckBox5->setChecked(true);
    journal.ComboBoxDomaine->setCurrentIndex(3);
    journal.EditContenant->setText("6E1");
    journal.Trich = "utilisateur";
    journal.ResetForYear(Year);
    EXPECT_FALSE(journal.CheckBox5->isChecked());
    EXPECT_TRUE(journal.EditContenant->text().isEmpty());
    EXPECT_EQ(journal.ComboBoxDomaine->currentIndex(), 0);
    EXPECT_EQ(journal.Trich, "numero");
    // The picker is refilled, not appended to, on each reset.
    EXPECT_EQ(journal.ComboBoxUtilisateur->count(), 3) << "users are not listed twice";
    EXPECT_EQ(journal.DBGrid1->model()->rowCount(), 3);
    // No message of any kind was raised while opening, refreshing or resetting.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(JournalTest, EachFilterNarrowsTheListAsSoonAsItChanges)
{
    struct Case {
        const char* what;
        std::function<void(TJournal&)> choose;
        QStringList expected;
    };
    // Builds a chooser from a member pointer to one of the form's pickers. Setting the index fires
    // the refresh just as a user's choice would.
    const auto select = [](QComboBox* TJournal::*combo, const QString& text) {
        return [combo, text](TJournal& journal) {
            (journal.*combo)->setCurrentIndex((journal.*combo)->findText(text));
        };
    };
    // keyClicks goes through the edit's key handling. The text is therefore upper-cased on the way
    // in, and the match must ignore case.
    const auto type = [](const QString& text) {
        return [text](TJournal& journal) { QTest::keyClicks(journal.EditContenant, text); };
    };
    // The default clause is date DESC, heure DESC, so 30/06/2012 comes first even though it was
    // inserted fifth. The two 10/10/2011 rows follow as 23:59 then 10:30.
    const QList<Case> cases = {
        {"every row of the period, 'Arrêt' and 'Déconnexion' and no label included", [](TJournal&) {},
         {"30/06/2012 12:00", "11/11/2011 18:00", "11/11/2011 09:00", "10/10/2011 23:59", "10/10/2011 10:30",
          "05/09/2011 08:15", "01/09/2011 07:00"}},
        {"a user, whatever the case of the login written", select(&TJournal::ComboBoxUtilisateur, "Secrétaire Marie"),
         {"30/06/2012 12:00", "10/10/2011 10:30"}},
        {"an operation", select(&TJournal::ComboBoxOperation, "Modification"),
         {"30/06/2012 12:00", "11/11/2011 09:00"}},
        {"an operation of the list only", select(&TJournal::ComboBoxOperation, "Connexion"), {"01/09/2011 07:00"}},
        {"a domain", select(&TJournal::ComboBoxDomaine, administration),
         {"11/11/2011 18:00", "10/10/2011 23:59", "01/09/2011 07:00"}},
        {"dates, both ends included",
         [](TJournal& journal) {
             journal.DateTimePickerDateDebut->setDate({2011, 10, 10});
             journal.DateTimePicker2->setDate({2011, 11, 11});
         },
         {"11/11/2011 18:00", "11/11/2011 09:00", "10/10/2011 23:59", "10/10/2011 10:30"}},
        {"times, both ends included up to the end of the day",
         [](TJournal& journal) {
             // From 9:00 to the default end of 23:59:59.999, only the 08:15 and 07:00 rows drop
             // out.
             journal.DateTimePicker3->setTime({9, 0});
             journal.CheckBox5->setChecked(true);
         },
         {"30/06/2012 12:00", "11/11/2011 18:00", "11/11/2011 09:00", "10/10/2011 23:59", "10/10/2011 10:30"}},
        {"times set but not ticked", [](TJournal& journal) { journal.DateTimePicker3->setTime({9, 0}); },
         {"30/06/2012 12:00", "11/11/2011 18:00", "11/11/2011 09:00", "10/10/2011 23:59", "10/10/2011 10:30",
          "05/09/2011 08:15", "01/09/2011 07:00"}},
        {"text in any case, '%' as a character", type("remise de 50%"), {"30/06/2012 12:00"}},
        {"text with a quote", type("o'neil"), {"30/06/2012 12:00"}},
        {"text with an accent",
         [](TJournal& journal) { journal.EditContenant->insert(QStringLiteral("élève")); },
         {"10/10/2011 10:30"}},
        {"'_' as a character", type("_"), {}},
        {"user and domain together",
         [select](TJournal& journal) {
             select(&TJournal::ComboBoxUtilisateur, "Administrateur")(journal);
             select(&TJournal::ComboBoxDomaine, versements)(journal);
         },
         {"11/11/2011 09:00"}},
    };
    // Rows are written once. Each case opens a new form so that no earlier filter carries over.
    addSchoolYearRows();
    for (const Case& c : cases) {
        TJournal& journal = open();
        journal.DateTimePickerDateDebut->setDate({2011, 9, 1});
        journal.DateTimePicker2->setDate({2012, 6, 30});
        c.choose(journal);
        EXPECT_EQ(moments(), c.expected) << c.what;
    }
    // lastMessage is streamed so that the first unexpected message can be read in the output.
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
}

TEST_F(JournalTest, TypedTextTurnsUpperCaseAndFiltersAsItIsTyped)
{
    TJournal& journal = openOnSchoolYear();
    // BICEC is found although it was typed in lower case.
    QTest::keyClicks(journal.EditContenant, "bicec");
    EXPECT_EQ(journal.EditContenant->text(), "BICEC");
    EXPECT_EQ(moments(), QStringList({"05/09/2011 08:15"}));
    EXPECT_EQ(journal.Memo1->toPlainText(), "Ajout de la banque: BICEC");
    journal.EditContenant->clear();
    // Clearing the text brings back all seven rows of the period.
    EXPECT_EQ(journal.DBGrid1->model()->rowCount(), 7);
}

TEST_F(JournalTest, TitleClicksSortAndTurnTheDirectionWhicheverColumnWasClicked)
{
    TJournal& journal = openOnSchoolYear();
    // Shown so that the header sections have a position for clickTitle.
    journal.show();
    // Every click flips the direction, whichever column it lands on: numero DESC becomes date ASC,
    // then DESC, then utilisateur ASC, heure DESC, poste ASC, operation DESC.
    clickTitle("Date");
    EXPECT_EQ(journal.Trich, "date");
    EXPECT_EQ(journal.Trisens, "ASC");
    EXPECT_EQ(moments(), QStringList({"01/09/2011 07:00", "05/09/2011 08:15", "10/10/2011 10:30", "10/10/2011 23:59",
                                      "11/11/2011 09:00", "11/11/2011 18:00", "30/06/2012 12:00"}));
    clickTitle("Date");
    EXPECT_EQ(journal.Trisens, "DESC");
    // Within a day the hours stay ascending.
    EXPECT_EQ(moments(), QStringList({"30/06/2012 12:00", "11/11/2011 09:00", "11/11/2011 18:00", "10/10/2011 10:30",
                                      "10/10/2011 23:59", "05/09/2011 08:15", "01/09/2011 07:00"}));
    clickTitle("Utilisateur");
    EXPECT_EQ(journal.Trich, "utilisateur");
    EXPECT_EQ(journal.Trisens, "ASC");
    // admin's five rows come first by date, then the SECRETAIRE and secretaire rows in date order.
    EXPECT_EQ(moments(), QStringList({"01/09/2011 07:00", "05/09/2011 08:15", "10/10/2011 23:59", "11/11/2011 09:00",
                                      "11/11/2011 18:00", "10/10/2011 10:30", "30/06/2012 12:00"}));
    clickTitle("Heure");
    EXPECT_EQ(journal.Trich, "heure");
    EXPECT_EQ(journal.Trisens, "DESC");
    EXPECT_EQ(moments().first(), "10/10/2011 23:59");
    EXPECT_EQ(moments().last(), "01/09/2011 07:00");
    clickTitle("Machine");
    EXPECT_EQ(journal.Trich, "poste");
    clickTitle("Opération");
    EXPECT_EQ(journal.Trich, "operation");
    EXPECT_EQ(journal.Trisens, "DESC");
    // Suppression sorts last of the operations present, so it leads in descending order, and the
    // memo follows the new first row.
    EXPECT_EQ(cell(0, 5), "Suppression");
    EXPECT_EQ(journal.Memo1->toPlainText(), "Suppression de l'élève : 12K001");
}

TEST_F(JournalTest, TheLabelOfTheCurrentRowIsShownInFullOrNothing)
{
    TJournal& journal = openOnSchoolYear();
    EXPECT_EQ(journal.Memo1->toPlainText(), "Remise de 50% à O'NEIL");
    // In the default order, row 1 is 11/11/2011 18:00, the Déconnexion row written with a NULL
    // label.
    journal.DBGrid1->setCurrentIndex(journal.DBGrid1->model()->index(1, 3));  // the row written without a label
    EXPECT_TRUE(journal.Memo1->toPlainText().isEmpty());
    // Row 3 is 10/10/2011 23:59.
    journal.DBGrid1->setCurrentIndex(journal.DBGrid1->model()->index(3, 0));
    EXPECT_EQ(journal.Memo1->toPlainText(), "Arrêt de l'application");
    // A text that matches no label empties the grid, and the memo along with it.
    QTest::keyClicks(journal.EditContenant, "aucune ligne");
    EXPECT_EQ(journal.DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(journal.Memo1->toPlainText().isEmpty());
}

TEST_F(JournalTest, AFailedListIsReportedAndLeavesTheGridEmpty)
{
    TJournal& journal = openOnSchoolYear();
    // Renaming the table makes the next list query fail. The scope guard renames it back even when
    // an ASSERT leaves the test early.
    year("RENAME TABLE journal TO journal_absent");
    const auto restore = qScopeGuard([this] { year("RENAME TABLE journal_absent TO journal"); });

    // Changing a filter triggers the refresh that fails.
    journal.ComboBoxOperation->setCurrentIndex(1);
    EXPECT_EQ(journal.DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(journal.Memo1->toPlainText().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().kind, MessageKind::Error);
    EXPECT_TRUE(messages.first().text.contains("journal")) << messages.first().text.toStdString();

    // Printing after a failed list raises a second message and opens no preview.
    journal.BitBtnImprimer->click();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages.size(), 2);
}

// The printout: what each page carries, as data and as a PDF.
class JournalPrintTest : public JournalTest {
protected:
    void setEstablishment()
    {
        // A single configuration row, read by the header labels of the printout.
        year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, boite_postale, telephone, ville) "
             "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL', 'Travail-Succès', '77', '222', 'Nordville')");
    }

    static QString text(const ReportPage& page, const char* name)
    {
        const ReportPrintedItem* item = page.item(QString::fromLatin1(name));
        // "<absent>" makes a missing label visible in the failure message.
        return item ? item->text : QStringLiteral("<absent>");
    }

    // The text cells printed in one detail band, left to right.
    static QList<ReportPrintedItem> cellsOf(const ReportPage& page, const ReportPrintedBand& band)
    {
        QList<ReportPrintedItem> cells;
        for (const ReportPrintedItem& item : page.items) {
            // A text item belongs to the band whose rectangle holds its centre. Only detail bands
            // are searched.
            if (item.isText() && item.band == "DetailBand1" && band.rect.contains(item.rect.center()))
                cells.append(item);
        }
        return cells;
    }

    static int pdfPages(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("%PDF"))
            return -1;
        // Counts page objects. The [^s] keeps the /Pages tree node out of the count. -1 means the
        // file is unreadable or is not a PDF.
        return int(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")));
    }
};

TEST_F(JournalPrintTest, OnePageCarriesTheHeaderTheChosenUsersRowsAndTheFooter)
{
    setEstablishment();
    TJournal& journal = openOnSchoolYear();
    journal.ComboBoxUtilisateur->setCurrentIndex(journal.ComboBoxUtilisateur->findText("Secrétaire Marie"));
    pdfPath = folder.filePath("journal.pdf");
    journal.BitBtnImprimer->click();

    ASSERT_EQ(previews, 1);
    ASSERT_EQ(printed.pageCount(), 1);
    const ReportPage& page = printed.pages.first();
    EXPECT_GT(page.sizeMm.width(), page.sizeMm.height()) << "landscape";
    // With one user chosen, the title carries that user's display name and login.
    EXPECT_EQ(text(page, "QRLabelTitre"), "JOURNAL DES OPÉRATIONS DE L'UTILISATEUR Secrétaire Marie - secretaire");
    EXPECT_EQ(text(page, "QRLabelPeriode"), "PÉRIODE DU 01/09/2011 AU 30/06/2012");
    EXPECT_EQ(text(page, "QRLabelNomEtablissementFrancais"), "LYCEE DE NORDVILLE");
    EXPECT_EQ(text(page, "QRLabelNomEtablissementAnglais"), "NORDVILLE HIGH SCHOOL");
    EXPECT_EQ(text(page, "QRLabelDeviseFrancais"), "Travail-Succès");
    EXPECT_EQ(text(page, "QRLabelBoitePostaleTelephoneVilleFrancais"), "B.P. 77 Tél. 222 Nordville");
    EXPECT_EQ(text(page, "QRLabelAnneeScolaireAnglais"), "Academic year: 2011/2012");
    const QStringList title = page.textsOfBand("TitleBand1");
    for (const char* fixed : {"REPUBLIQUE DU CAMEROUN", "Paix-Travail-Patrie", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES",
                              "REPUBLIC OF CAMEROON", "Peace-Work-Fatherland", "MINISTRY OF SECONDARY EDUCATION"})
        EXPECT_TRUE(title.contains(QString::fromUtf8(fixed))) << fixed;
    // The title band ends with the seven column headings.
    EXPECT_EQ(title.mid(title.size() - 7),
              QStringList({"No", "Date & Heure", "Utilisateur", "Domaine", "Opération", "Poste", "Intitulé"}));

    // Detail texts come row by row in grid order, numbered from 1. The SECRETAIRE row is included
    // because the user match ignores case.
    EXPECT_EQ(page.textsOfBand("DetailBand1"),
              QStringList({"1", "30/06/2012 12:00", "secretaire", versements, "Modification",
                           "SECRETARIAT-192.168.1.20", "Remise de 50% à O'NEIL",
                           "2", "10/10/2011 10:30", "SECRETAIRE", eleves, "Suppression",
                           "SECRETARIAT-192.168.1.20", "Suppression de l'élève : 12K001"}));
    const QStringList footer = page.textsOfBand("PageFooterBand1");
    ASSERT_EQ(footer.size(), 2);
    // The first footer text is the print date and time, and the second is the page number.
    EXPECT_TRUE(QRegularExpression("^Imprimé le \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$").match(footer[0]).hasMatch())
        << footer[0].toStdString();
    EXPECT_EQ(footer[1], "Page 1");

    EXPECT_EQ(pdfPages(pdfPath), 1);
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();

    // Every user: the plain title.
    journal.ComboBoxUtilisateur->setCurrentIndex(0);
    journal.BitBtnImprimer->click();
    // With every user chosen, the title is plain and all seven rows of the period are printed.
    EXPECT_EQ(text(printed.pages.first(), "QRLabelTitre"), "JOURNAL DES OPÉRATIONS");
    EXPECT_EQ(printed.pages.first().bandsNamed("DetailBand1").size(), 7);
}

// An account an earlier version stored under a login that reads as
// another's ("ａdmin" beside "admin", both "Administrateur"): its picker
// entry, its rows in the grid and on paper and the printed title show its
// odd character by code, so that its logins are never read as admin's.
TEST_F(JournalPrintTest, AnAccountUnderALookAlikeLoginIsShownAndPrintedWithItsCodes)
{
    const QString fullwidth = QString::fromUtf8("\uFF41dmin");
    const QString shown = QString::fromUtf8("\uFF41[U+FF41]dmin");
    addUser(fullwidth, "x", "1", "0", "Administrateur");
    addRow(fullwidth, "Connexion réussie", "Connexion", administration, {2011, 9, 2}, {7, 0});
    TJournal& journal = openOnSchoolYear();
    // Both accounts share the display name, and each entry carries its login in parentheses, so
    // the two can be told apart.
    const int entry = journal.ComboBoxUtilisateur->findText("Administrateur (" + shown + ")");
    ASSERT_GE(entry, 1) << items(journal.ComboBoxUtilisateur).join("|").toStdString();
    EXPECT_GE(journal.ComboBoxUtilisateur->findText("Administrateur (admin)"), 1);
    journal.ComboBoxUtilisateur->setCurrentIndex(entry);
    // Only the single row written under that login is listed.
    ASSERT_EQ(journal.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), shown);

    journal.BitBtnImprimer->click();
    ASSERT_EQ(previews, 1);
    const ReportPage& page = printed.pages.first();
    EXPECT_EQ(text(page, "QRLabelTitre"), "JOURNAL DES OPÉRATIONS DE L'UTILISATEUR Administrateur - " + shown);
    EXPECT_TRUE(page.textsOfBand("DetailBand1").contains(shown)) << page.textsOfBand("DetailBand1").join("|").toStdString();
}

// A row took four lines, some thirteen rows a page: a row now takes one line,
// and a longer text as many as it needs, whole: a payment's row keeps its
// amount and receipt number. The school's names at their column's full
// length print whole in the header.
TEST_F(JournalPrintTest, ALongListRunsOverPagesWithEvenRowsInTheGridsOrder)
{
    const FullLengthTexts full;
    year("INSERT INTO configuration (nom_fr, nom_en) VALUES (?, ?)", {full.schoolFr, full.schoolEn});
    // Forty codes joined by commas, long enough to need several lines on paper.
    const QString longLabel = QStringLiteral("Suppression des élèves : ") + QStringList(
        QList<QString>(40, QStringLiteral("12K0XX"))).join(QStringLiteral(", "));
    // The CR LF breaks put the amount and the receipt number on lines of their own.
    const QString payment = QStringLiteral("Enregistrement du versement de l'élève 12A001 - ") + full.surname + " "
                            + full.firstNames + "\r\nDe la classe de : 6A\r\nMontant du versement : 12 000"
                            "\r\nNuméro de reçcu : 00001/28";
    // Seventy rows, one a day from 1 Sep 2011 to 9 Nov 2011, all inside the period. Users
    // alternate and the minutes are i % 60.
    for (int i = 0; i < 70; ++i)
        addRow(i % 2 ? "admin" : "secretaire", i == 5 ? longLabel : i == 6 ? payment : QStringLiteral("Action %1").arg(i),
               "Ajout", elements, QDate(2011, 9, 1).addDays(i), {8, i % 60});
    TJournal& journal = open();
    journal.DateTimePickerDateDebut->setDate({2011, 9, 1});
    journal.DateTimePicker2->setDate({2012, 6, 30});
    pdfPath = folder.filePath("long.pdf");
    journal.BitBtnImprimer->click();

    ASSERT_GE(printed.pageCount(), 2);
    // The title band prints once, on the first page only.
    EXPECT_EQ(printed.bandCount("TitleBand1"), 1);
    EXPECT_EQ(text(printed.pages.first(), "QRLabelNomEtablissementFrancais"), full.schoolFr);
    EXPECT_EQ(text(printed.pages.first(), "QRLabelNomEtablissementAnglais"), full.schoolEn);
    EXPECT_FALSE(printed.pages.first().bandsNamed("TitleBand1").isEmpty());
    QStringList numbers;
    QStringList printedMoments;
    double normalHeight = 0;
    double longHeight = 0;
    QString longPrinted;
    QString paymentPrinted;
    for (int p = 0; p < printed.pageCount(); ++p) {
        const ReportPage& page = printed.pages[p];
        // On every page, no text spills out of its box.
        EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
        EXPECT_EQ(page.textsOfBand("PageFooterBand1").value(1), QStringLiteral("Page %1").arg(p + 1));
        for (const ReportPrintedBand& band : page.bandsNamed("DetailBand1")) {
            const QList<ReportPrintedItem> cells = cellsOf(page, band);
            ASSERT_EQ(cells.size(), 7);
            for (const ReportPrintedItem& cell : cells)
                EXPECT_DOUBLE_EQ(cell.rect.height(), cells.first().rect.height()) << cell.name.toStdString();
            EXPECT_LE(cells.first().rect.bottom(), band.rect.bottom() + 1e-6);
            numbers.append(cells[0].text);
            printedMoments.append(cells[1].text);
            // The payment row's height is kept out of both measures. The long row's height is
            // recorded apart from the others.
            const bool isLong = cells[6].text.startsWith("Suppression des élèves");
            if (cells[6].text.startsWith("Enregistrement"))
                paymentPrinted = cells[6].text;
            else
                (isLong ? longHeight : normalHeight) = band.rect.height();
            if (isLong)
                longPrinted = cells[6].text;
        }
    }
    QStringList expectedNumbers;
    for (int i = 1; i <= 70; ++i)
        expectedNumbers.append(QString::number(i));
    // Numbering runs on across pages, from 1 to 70 without a gap.
    EXPECT_EQ(numbers, expectedNumbers);
    // The printed order matches the grid's order.
    EXPECT_EQ(printedMoments, moments());
    // A one-line row is exactly 20 pixels tall, converted to millimetres.
    EXPECT_DOUBLE_EQ(normalHeight, ReportUnits::MmFromPixels(20));
    EXPECT_GT(longHeight, 2 * normalHeight);
    // Both long texts print whole, with nothing cut off.
    EXPECT_EQ(longPrinted, longLabel);
    EXPECT_EQ(paymentPrinted, payment);
    // A page after the first holds some thirty rows of one line.
    EXPECT_GE(printed.pages[1].bandsNamed("DetailBand1").size(), 30);
    // The PDF has as many pages as the prepared document.
    EXPECT_EQ(pdfPages(pdfPath), printed.pageCount());
}

} // namespace
