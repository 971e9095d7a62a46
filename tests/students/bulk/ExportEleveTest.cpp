/*
 * Exercises the export of class lists to workbooks. SetUp adds three students in 6A and 6B, fills
 * 12A001's optional fields, nulls 12A002's first names, replaces the folder dialog with a chooser
 * answering chosen, and creates the form. Each case lists classes through a search criterion, may
 * select grid rows and clicks export. It then opens the written .xlsx with WorkbookReader and
 * compares sheet names and cells by row and column. The cases cover the two flag modes, the
 * student filter, empty lists, cancelling, codes that give one file name, and a list whose file is
 * a symbolic link.
 */
#include "platform/ui/WorkProgress.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "platform/workbook/WorkbookReader.h"
#include "students/bulk/ExportEleve.h"
#include "students/bulk/ExportEleveU.h"
#include "students/StudentFixture.h"
#include "support/HostileFiles.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

namespace {

class ExportEleveTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        addStudent({"12A002", "NKOULOU", "Jean"});
        // 12A002 is added without class or sex and reads back in 6A as M; 12A001 carries every
        // optional field, so its row can be checked across all 14 columns.
        addStudent({"12A001", "ABENA", "Marie", "6A", "F"});
        year("UPDATE personne SET tel = '0699001122', adr = 'Bastos', nat = 'Camerounaise' WHERE mat = '12A001'");
        year("UPDATE eleve SET en_regle = '1', redoublant = '1', pere = 'ABENA Paul', mere = 'NGO Rose', "
             "tuteur = 'Oncle' WHERE mat = '12A001'");
        // A NULL first name is written as an empty cell and does not hide the student from the
        // name filter.
        year("UPDATE personne SET pnom = NULL WHERE mat = '12A002'");
        addStudent({"12B001", "BELLO", "Ali", "6B"});
        WorkbookFolderDialog::SetChooser([this](const QString& caption) {
            captions.append(caption);
            return chosen;
        });
        // The folder is answered by default; a case clears chosen to play a cancelled dialog.
        chosen = folder.path();
        form = TExportEleve::Create(nullptr, session);
    }

    void TearDown() override
    {
        WorkbookFolderDialog::SetChooser({});
        WorkProgress::SetObserver({});
        // The form is destroyed before the base teardown, while the session it was created with
        // still exists.
        form.reset();
        StudentFixture::TearDown();
    }

    void listClasses(const QString& libelle = "Sixième")
    {
        // The default label matches both 6A and 6B; ComboBox1Change refills the grid from the
        // criterion.
        form->Edit1->setText(libelle);
        form->ComboBox1Change();
    }

    QStringList gridCodes() const
    {
        QStringList codes;
        for (int row = 0; row < form->DBGridgClasses->rowCount(); ++row)
            codes << form->DBGridgClasses->item(row, 0)->text();
        return codes;
    }

    void selectRow(int row)
    {
        QTableWidget* grid = form->DBGridgClasses;
        // Rows are added to the selection, so both selected classes are written whichever is
        // selected first.
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void exportNow()
    {
        messages.clear();
        form->ButtonExporterClick();
    }

    QStringList rowOf(const WorkbookReader& workbook, int row)
    {
        QStringList texts;
        // Columns are read one-based, 1 to 14, from matricule to nationality; the first student is
        // on row 1.
        for (int c = 1; c <= 14; ++c)
            texts << workbook.cellText(0, row, c);
        return texts;
    }

    QStringList written() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<TExportEleve> form;
    QString chosen;
    QStringList captions;
};

TEST_F(ExportEleveTest, WithoutSelectionTheFirstClassIsWrittenWithTheFlagsAsStored)
{
    EXPECT_EQ(form->DBGridgClasses->rowCount(), 0); // nothing listed before the first search
    listClasses();
    ASSERT_EQ(gridCodes(), (QStringList{"6A", "6B"}));
    // With no row selected only the first listed class is written, and the flags keep their stored
    // 1 and 0.
    exportNow();

    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(captions, QStringList{"Exporter vers le répertoire"});
    ASSERT_EQ(written(), QStringList{"6A.xlsx"});
    const WorkbookReader workbook = WorkbookReader::Open(folder.filePath("6A.xlsx"));
    EXPECT_EQ(workbook.sheetNames(), QStringList{"6A"});
    EXPECT_EQ(rowOf(workbook, 1), (QStringList{"12A001", "ABENA", "Marie", "F", "06/05/2000", "Douala", "1", "1",
                                              "0699001122", "Bastos", "ABENA Paul", "NGO Rose", "Oncle",
                                              "Camerounaise"}));
    EXPECT_EQ(rowOf(workbook, 2).mid(0, 8),
              (QStringList{"12A002", "NKOULOU", "", "M", "06/05/2000", "Douala", "0", "0"}));
    EXPECT_TRUE(workbook.cellText(0, 3, 1).isEmpty());
    // The birth date is a date value; the cells around it keep their text.
    EXPECT_EQ(workbook.cell(0, 1, 5), QVariant(QDate(2000, 5, 6)));
    // The second student's date is a date value too, not only the first.
    EXPECT_EQ(workbook.cell(0, 2, 5).typeId(), QMetaType::QDate);
    EXPECT_EQ(workbook.cell(0, 1, 7), QVariant("1"));
    EXPECT_EQ(workbook.cell(0, 1, 9), QVariant("0699001122"));
}

TEST_F(ExportEleveTest, EachSelectedClassGetsItsWorkbookWithTheFlagsAsLetters)
{
    year("INSERT INTO classe (code, lib, niv) VALUES ('5B', 'Cinquième B', '5E')");
    // Index 2 searches by level: Edit1 is hidden and ComboBox1 names the level, so 5B, of level
    // 5E, is not listed.
    form->ComboBoxCritereDeRecherche->setCurrentIndex(2); // Niveau
    form->ComboBoxCritereDeRechercheChange();
    EXPECT_TRUE(form->Edit1->isHidden());
    form->ComboBox1->setCurrentText("6E");
    form->ComboBox1Change();
    ASSERT_EQ(gridCodes(), (QStringList{"6A", "6B"}));
    selectRow(1);
    selectRow(0);
    exportNow();

    EXPECT_EQ(written(), (QStringList{"6A.xlsx", "6B.xlsx"}));
    const WorkbookReader sixA = WorkbookReader::Open(folder.filePath("6A.xlsx"));
    // Columns 4 to 8 in this mode hold the sex, the birth date as text, the place, then the two
    // flags as the letters O and N instead of 1 and 0.
    EXPECT_EQ(rowOf(sixA, 1).mid(3, 5), (QStringList{"F", "06/05/2000", "Douala", "O", "O"}));
    EXPECT_EQ(rowOf(sixA, 2).mid(6, 2), (QStringList{"N", "N"}));
    EXPECT_EQ(sixA.cell(0, 1, 5), QVariant("06/05/2000")); // the date as text in this mode
    const WorkbookReader sixB = WorkbookReader::Open(folder.filePath("6B.xlsx"));
    EXPECT_EQ(sixB.sheetNames(), QStringList{"6B"});
    EXPECT_EQ(sixB.cellText(0, 1, 1), "12B001");
}

TEST_F(ExportEleveTest, TheStudentFilterNarrowsEachListAndAnEmptyListIsStillWritten)
{
    listClasses("Sixième A");
    form->ComboBoxNomPrenom->setCurrentIndex(0); // Noms et Prénoms
    form->ComboBoxFiltre->setCurrentIndex(0);    // Contient
    form->EditFiltre->setText("KOULOU");         // a student without first names is found by his name
    exportNow();
    WorkbookReader workbook = WorkbookReader::Open(folder.filePath("6A.xlsx"));
    EXPECT_EQ(workbook.cellText(0, 1, 1), "12A002");
    EXPECT_TRUE(workbook.cellText(0, 2, 1).isEmpty());

    form->ComboBoxNomPrenom->setCurrentIndex(1); // Matricule
    form->ComboBoxFiltre->setCurrentIndex(1);    // Commence par
    // Starts with 12_00_: each _ matches one character, so 12A001 and 12A002 both match.
    form->EditFiltre->setText("12_00_");         // "_" and "%" typed act as wildcards
    exportNow();
    workbook = WorkbookReader::Open(folder.filePath("6A.xlsx"));
    EXPECT_EQ(workbook.cellText(0, 1, 1), "12A001");
    EXPECT_EQ(workbook.cellText(0, 2, 1), "12A002");
    form->ComboBoxFiltre->setCurrentIndex(2); // Se termine par
    // Ends with A%2: % matches any run, so 12A002 matches and 12A001, ending in 1, does not.
    form->EditFiltre->setText("A%2");
    exportNow();
    workbook = WorkbookReader::Open(folder.filePath("6A.xlsx"));
    EXPECT_EQ(workbook.cellText(0, 1, 1), "12A002");
    EXPECT_TRUE(workbook.cellText(0, 2, 1).isEmpty());

    // No student matches, yet the workbook is still written, with its 6A sheet and no rows.
    form->EditFiltre->setText("X1");
    exportNow();
    workbook = WorkbookReader::Open(folder.filePath("6A.xlsx"));
    EXPECT_TRUE(workbook.cellText(0, 1, 1).isEmpty());
    EXPECT_EQ(workbook.sheetNames(), QStringList{"6A"});
}

TEST_F(ExportEleveTest, AnEmptyListOrNoFolderWritesNothing)
{
    exportNow();
    EXPECT_EQ(messageTexts(), QStringList{"Vous devez selectionner au moins une classe."});
    // With no list the message comes before the folder dialog opens, so no caption is recorded.
    EXPECT_TRUE(captions.isEmpty());

    listClasses();
    chosen.clear();
    exportNow();
    EXPECT_EQ(messageTexts(), QStringList{"Impossible d'ouvrir le repertoire"});
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(written().isEmpty());
}

// Stopped after its first list, an export removed the list it had just
// written over the one the folder held.
TEST_F(ExportEleveTest, ACancelledExportLeavesTheFolderAsItWas)
{
    // A previous list already sits under the name 6A.xlsx with known bytes.
    ASSERT_TRUE(writeFile(folder.filePath("6A.xlsx"), "liste précédente"));
    listClasses();
    selectRow(0);
    selectRow(1);
    // The observer returns false once one list is done, cancelling between the two workbooks.
    WorkProgress::SetObserver([](const QString&, int done, int) { return done < 1; });
    exportNow();
    EXPECT_EQ(messageTexts(), QStringList{"Exportation annulée : aucune liste n'a été gardée."});
    EXPECT_EQ(written(), QStringList{"6A.xlsx"});
    QFile kept(folder.filePath("6A.xlsx"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "liste précédente");
}

// Both codes give the file name ZZ9.xlsx: the second list was written over
// the first, without a word.
TEST_F(ExportEleveTest, TwoClassesWhoseCodesGiveOneFileNameAreBothBackedUp)
{
    // ZZ/9 yields ZZ9 as a file name, which is also the code of the other class.
    year("INSERT INTO classe (code, lib, niv) VALUES ('ZZ/9', 'Zoologie 1', '6E'), ('ZZ9', 'Zoologie 2', '6E')");
    addStudent({"12Z001", "ZOBO", "Luc", "ZZ/9"});
    addStudent({"12Z002", "ZANGA", "Eve", "ZZ9"});
    listClasses("Zoologie");
    ASSERT_EQ(gridCodes(), (QStringList{"ZZ/9", "ZZ9"}));
    selectRow(0);
    selectRow(1);
    exportNow();

    // The class whose code is a file name keeps it; the other is told.
    ASSERT_EQ(written(), (QStringList{"ZZ9 (2).xlsx", "ZZ9.xlsx"}));
    EXPECT_EQ(WorkbookReader::Open(folder.filePath("ZZ9.xlsx")).cellText(0, 1, 1), "12Z002");
    EXPECT_EQ(WorkbookReader::Open(folder.filePath("ZZ9 (2).xlsx")).cellText(0, 1, 1), "12Z001");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    // The renamed class is told along with its file. NomsDesListes below compares names without
    // case: zz9 keeps zz9.xlsx, ZZ9 takes (2) because it matches zz9, and ZZ/9, whose code is not
    // a file name, comes after both with (3).
    EXPECT_EQ(messages[0].text, "Ces classes ont leur liste sous un autre nom que leur code :\nZZ/9 : ZZ9 (2).xlsx");

    // Letter case aside, as a USB key's folder compares names.
    EXPECT_EQ(ExportEleve::NomsDesListes({"zz9", "ZZ/9", "ZZ9", "6A"}),
              (QStringList{"zz9.xlsx", "ZZ9 (3).xlsx", "ZZ9 (2).xlsx", "6A.xlsx"}));
}

TEST_F(ExportEleveTest, AListNamedByALinkIsNotWrittenThroughIt)
{
    // The link's target lives outside the export folder, in a directory of its own.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath("comptes.xlsx");
    ASSERT_TRUE(writeFile(other, "garde"));
    const QString link = folder.filePath("6B.xlsx");
    // 6B.xlsx is a symbolic link to that file, and both classes are exported.
    ASSERT_TRUE(QFile::link(other, link));
    listClasses();
    selectRow(0);
    selectRow(1);
    exportNow();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    // The error names the link; the file it points to keeps its bytes and the link stays a link.
    EXPECT_TRUE(messages[0].text.contains("Le fichier " + link + " est un lien symbolique : rien n'est écrit à travers lui."))
        << messages[0].text.toStdString();
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "garde");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

} // namespace
