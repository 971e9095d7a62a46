/*
 * Round-trip tests for the workbook writer: each test builds sheets through WorkbookWriter and
 * WorkbookSheet and saves them into a QTemporaryDir, which is removed with its files when the test
 * ends. Results are checked either by reopening the file with WorkbookReader or by reading raw
 * parts such as styles.xml and sheet1.xml through SpreadsheetZipArchive. Styles set on overlapping
 * ranges merge property by property, and a text number format changes only values written after
 * it. Out-of-range cells, bad merges, malformed range text and unwritable paths all end in
 * AppError.
 */
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// Text number format, used to check that values written into a text-formatted block are stored as
// their text.
const WorkbookCellStyle TextStyle{.numberFormat = WorkbookCellStyle::TextFormat};

TEST(WorkbookWriter, WrittenValuesReadBackThroughTheReader)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("classes.xlsx");
    WorkbookWriter workbook;
    WorkbookSheet& first = workbook.addSheet("6e A");
    first.setValue(1, 1, "Élève « O'Neil » & \"Grace\"");
    first.setValue(1, 2, 12.5);
    // An integer is stored as a number and reads back as the double 677123456.0.
    first.setValue(1, 3, 677123456);
    first.setValue(1, 4, true);
    first.setValue(2, 1, QDate(2008, 3, 5));
    first.setValue(2, 2, QDateTime(QDate(2012, 1, 9), QTime(14, 30, 15)));
    first.setValue(2, 3, QTime(8, 15));
    // The reader then gives it back as the string "31/12/1899", not as a QDate.
    first.setValue(2, 4, QDate(1899, 12, 31)); // before the date system: kept as text
    // This far cell stretches the used range to A1:Z100, since column 26 is Z.
    first.setValue(100, 26, "loin");
    first.setValue(3, 1, "effacé");
    first.setValue(3, 1, QString()); // an empty text empties the cell
    WorkbookSheet& second = workbook.addSheet("Seconde");
    second.setValue(1, 1, "autre feuille");
    workbook.save(path);

    const WorkbookReader read = WorkbookReader::Open(path);
    ASSERT_EQ(read.sheetNames(), QStringList({"6e A", "Seconde"}));
    EXPECT_EQ(read.cell(0, 1, 1), QVariant("Élève « O'Neil » & \"Grace\""));
    EXPECT_EQ(read.cell(0, 1, 2), QVariant(12.5));
    EXPECT_EQ(read.cell(0, 1, 3), QVariant(677123456.0));
    EXPECT_EQ(read.cell(0, 1, 4), QVariant(true));
    EXPECT_EQ(read.cell(0, 2, 1), QVariant(QDate(2008, 3, 5)));
    EXPECT_EQ(read.cell(0, 2, 2), QVariant(QDateTime(QDate(2012, 1, 9), QTime(14, 30, 15))));
    EXPECT_EQ(read.cell(0, 2, 3), QVariant(QTime(8, 15)));
    EXPECT_EQ(read.cell(0, 2, 4), QVariant("31/12/1899"));
    // The emptied cell reads back as an invalid QVariant, not as an empty string.
    EXPECT_FALSE(read.cell(0, 3, 1).isValid());
    EXPECT_EQ(read.cell(0, 100, 26), QVariant("loin"));
    EXPECT_EQ(read.usedRange(0).text(), "A1:Z100");
    EXPECT_EQ(read.cell(1, 1, 1), QVariant("autre feuille"));
}

TEST(WorkbookWriter, SheetNamesAreCleanedCutAndKeptApart)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("noms.xlsx");
    WorkbookWriter workbook;
    const QStringList asked = {
        "Classe de 6e A [francophone] : effectifs et paiements",
        "Classe de 6e A [francophone] : effectifs et retards",
        "a/b\\c?d*e:f[g]h",
        "'Terminale'",
        "[]",
        "TERMINALE",
    };
    for (const QString& name : asked)
        workbook.addSheet(name).setValue(1, 1, name);
    const QStringList expected = {
        "Classe de 6e A francophone  eff",
        "Classe de 6e A francophone  (2)",
        "abcdefgh",
        "Terminale",
        "Feuil5",
        "TERMINALE (2)",
    };
    EXPECT_EQ(workbook.sheetNames(), expected);
    workbook.save(path);

    const WorkbookReader read = WorkbookReader::Open(path);
    EXPECT_EQ(read.sheetNames(), expected);
    // Cells keep the name as asked; only the sheet name is cleaned.
    for (int sheet = 0; sheet < asked.size(); ++sheet)
        EXPECT_EQ(read.cellText(sheet, 1, 1), asked.at(sheet));
}

TEST(WorkbookWriter, ATextFormattedCellKeepsWhatIsWrittenAsText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("texte.xlsx");
    WorkbookWriter workbook;
    WorkbookSheet& sheet = workbook.addSheet("Feuille");
    sheet.setValue(1, 2, 42); // written before the format: stays a number, as in a spreadsheet
    sheet.setStyle(WorkbookRange::Parse("A1:B3"), TextStyle);
    // Values written after the block is text-formatted are stored as text: 15000.0 reads back as
    // "15000" and the date as "05/03/2008".
    sheet.setValue(1, 1, 15000.0);
    sheet.setValue(2, 1, QDate(2008, 3, 5));
    sheet.setValue(3, 1, "00123");
    sheet.setValue(4, 1, 15000.0); // outside the block
    workbook.save(path);

    const WorkbookReader read = WorkbookReader::Open(path);
    EXPECT_EQ(read.cell(0, 1, 1), QVariant("15000"));
    EXPECT_EQ(read.cell(0, 2, 1), QVariant("05/03/2008"));
    EXPECT_EQ(read.cell(0, 3, 1), QVariant("00123"));
    EXPECT_EQ(read.cell(0, 4, 1), QVariant(15000.0));
    EXPECT_EQ(read.cell(0, 1, 2), QVariant(42.0));
    // The empty cells of the block carry the format too.
    const QByteArray sheetXml = SpreadsheetZipArchive(path).read("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheetXml.contains(R"(<c r="B3" s=")"));
    // C1 lies outside A1:B3 and was never written, so it gets no cell element at all.
    EXPECT_FALSE(sheetXml.contains(R"(<c r="C1")"));
}

TEST(WorkbookWriter, LaterStylesChangeOnlyTheirOwnProperties)
{
    WorkbookSheet sheet("Feuille");
    sheet.setStyle(WorkbookRange::Parse("A1:D10"), WorkbookCellStyle{.fontName = "Arial", .bold = true});
    // Applied over the A1:D10 style, only bold and the number format change for B2; the font stays
    // Arial.
    sheet.setStyle(2, 2, WorkbookCellStyle{.bold = false, .numberFormat = "0.00"});
    sheet.setStyle(WorkbookRange::Parse("B1:B10"), WorkbookCellStyle{.numberFormat = "#,##0"});

    // B2 gathers Arial from the first call and bold false from the second, while the third
    // replaces "0.00" with "#,##0".
    const WorkbookCellStyle b2 = sheet.style(2, 2);
    EXPECT_EQ(b2.fontName, QString("Arial"));
    EXPECT_EQ(b2.bold, false);
    EXPECT_EQ(b2.numberFormat, QString("#,##0"));
    EXPECT_EQ(sheet.style(1, 1).bold, true);
    // Row 11 lies outside every range, so its style is empty.
    EXPECT_TRUE(sheet.style(11, 1).isEmpty());
}

TEST(WorkbookWriter, FormatsWidthsAndMergedCellsReachTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("journal.xlsx");
    WorkbookWriter workbook;
    WorkbookSheet& sheet = workbook.addSheet("Journal");
    sheet.setValue(1, 1, "JOURNAL DES VERSEMENTS");
    sheet.mergeCells(WorkbookRange::Parse("A1:D1"));
    sheet.setStyle(1, 1, WorkbookCellStyle{.fontName = "Arial", .fontSize = 14, .bold = true,
                                           .horizontal = WorkbookCellStyle::Horizontal::Center});
    sheet.setStyle(WorkbookRange::Parse("A3:D5"),
                   WorkbookCellStyle{.fillColor = QColor(0xd7, 0xeb, 0xff), .border = WorkbookCellStyle::Border::Thin});
    // Layered on A3:D5, so D4 and D5 keep the fill and thin border and gain the number format.
    sheet.setStyle(WorkbookRange::Parse("D4:D5"), WorkbookCellStyle{.numberFormat = "#,##0.00"});
    sheet.setValue(4, 4, 15000.5);
    sheet.setColumnWidth(2, 3, 25);
    workbook.save(path);

    const SpreadsheetZipArchive archive(path);
    const QByteArray styles = archive.read("xl/styles.xml");
    EXPECT_TRUE(styles.contains(R"(<name val="Arial"/>)"));
    EXPECT_TRUE(styles.contains(R"(<sz val="14"/>)"));
    EXPECT_TRUE(styles.contains("<b/>"));
    // The fill color is written as opaque ARGB, with FF ahead of the QColor's red, green and blue.
    EXPECT_TRUE(styles.contains(R"(<fgColor rgb="FFD7EBFF"/>)"));
    EXPECT_TRUE(styles.contains(R"(<left style="thin">)"));
    EXPECT_TRUE(styles.contains(R"(formatCode="#,##0.00")"));
    EXPECT_TRUE(styles.contains(R"(<alignment horizontal="center"/>)"));
    const QByteArray sheetXml = archive.read("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheetXml.contains(R"(<mergeCell ref="A1:D1"/>)"));
    // A width of 25 for columns 2 to 3 is written as 25.7109375 with customWidth set.
    EXPECT_TRUE(sheetXml.contains(R"(<col min="2" max="3" width="25.7109375" customWidth="1"/>)"));
    const WorkbookReader read = WorkbookReader::Open(path);
    EXPECT_EQ(read.cell(0, 1, 1), QVariant("JOURNAL DES VERSEMENTS"));
    EXPECT_EQ(read.cell(0, 4, 4), QVariant(15000.5));
}

TEST(WorkbookWriter, RefusesWhatASpreadsheetCannotHold)
{
    WorkbookWriter workbook;
    WorkbookSheet& sheet = workbook.addSheet("Feuille");
    // Rows and columns start at 1; column 16385 and row 1048577 are one past the largest each
    // accepts.
    EXPECT_THROW(sheet.setValue(0, 1, "x"), AppError);
    EXPECT_THROW(sheet.setValue(1, 16385, "x"), AppError);
    EXPECT_THROW(sheet.setValue(1048577, 1, "x"), AppError);
    sheet.mergeCells(WorkbookRange::Parse("A1:C2"));
    // C2:D3 overlaps the earlier A1:C2 merge at C2.
    EXPECT_THROW(sheet.mergeCells(WorkbookRange::Parse("C2:D3")), AppError);
    // A merge must cover more than one cell.
    EXPECT_THROW(sheet.mergeCells(WorkbookRange::Parse("E5")), AppError);
    EXPECT_THROW(WorkbookRange::Parse("A1:B"), AppError);

    QTemporaryDir folder;
    // The subfolder is never created, so the save cannot open the file.
    const QString unreachable = folder.filePath("absent/classeur.xlsx");
    try {
        workbook.save(unreachable);
        FAIL() << "saved into a missing folder";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Impossible d'écrire le fichier " + unreachable
                                       + " : le dossier n'existe pas ou n'accepte pas l'écriture.");
    }
    // A workbook with no sheet cannot be saved.
    EXPECT_THROW(WorkbookWriter().save(folder.filePath("vide.xlsx")), AppError);
}

} // namespace
