/*
 * Tests for exporting query results to JSON text, to a JSON file and to Excel workbooks. The
 * fixture replaces the folder chooser and the message answerer with lambdas that record each
 * caption and message. It points exports at a temporary folder, whose path a test can clear to act
 * as a cancelled dialog. Workbooks are read back cell by cell and, for styles, from the raw parts
 * of the archive.
 */
#include "data/ui/DataSetExport.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "platform/workbook/WorkbookReader.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTime>

#include <functional>

namespace {

// Six columns of two kinds: names that an exclusion list can name in any case,
// values of every type a result carries (text, decimal, date, integer, null).
const QString PaymentsQuery = QStringLiteral(
    "SELECT 1 AS id, 'NGONO' AS nom, CAST(15000 AS DECIMAL(15,2)) AS Montant, DATE '2012-03-05' AS jour, "
    "'F' AS sexe, CAST(15000.5 AS DECIMAL(15,2)) AS total "
    "UNION ALL SELECT 2, 'ABENA', 2500.5, NULL, 'M', 2500");

// Every export in this file writes into this fixture's temporary folder and reports through the
// recorded messages, with no real dialog shown.
class DataSetExportTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The chooser records each caption and returns chosenFolder; clearing that text makes the
        // next export see a cancelled dialog.
        WorkbookFolderDialog::SetChooser([this](const QString& caption) {
            captions.append(caption);
            return chosenFolder;
        });
        // Every message is recorded and answered with Ok, so an export's confirmation never blocks
        // the test.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            return MessageAnswer::Ok;
        });
    }

    void TearDown() override
    {
        // Both hooks capture this fixture, so they are reset to empty before the fixture is
        // destroyed; otherwise a later dialog would call into a dead object.
        WorkbookFolderDialog::SetChooser({});
        MessageDialogs::SetAnswerer({});
        DatabaseTest::TearDown();
    }

    // Returns the AppError's message, or "(no error)" when the call succeeds, so a missing error
    // fails as a text comparison; any other exception passes through.
    QString errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const AppError& error) {
            return error.message();
        }
        return QStringLiteral("(no error)");
    }

    // The Excel exports add ".xlsx" to the given name inside the chosen folder, which here is
    // always the temporary folder.
    QString pathOf(const QString& fileName) const { return folder.filePath(fileName + ".xlsx"); }

    // The folder is declared before chosenFolder, so it already exists when chosenFolder is
    // initialised from its path; members are initialised in declaration order.
    QTemporaryDir folder;
    QString chosenFolder = folder.path();
    QStringList captions;
    QList<MessageRequest> messages;
};

QString jsonArray(const SqlResult& result)
{
    QString text;
    // The text is passed by reference and filled by the export, so the helper returns it.
    DataSetToJSONArray(result, text);
    return text;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a marker that no expected content equals, so a missing file fails
    // the comparison instead of comparing as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST_F(DataSetExportTest, JsonArrayHoldsOneFlatObjectPerRecordOnOneLine)
{
    // An empty result gives "[]"; records are separated by ", " and each key is followed by " : ",
    // all on one line.
    EXPECT_EQ(jsonArray(year("SELECT 'A' AS nom FROM DUAL WHERE 1 = 0")), "[]");
    EXPECT_EQ(jsonArray(year("SELECT 'A' AS nom, 'B' AS prenom")), R"([{"nom" : "A", "prenom" : "B"}])");
    EXPECT_EQ(jsonArray(year("SELECT 'A' AS nom UNION ALL SELECT 'C'")), R"([{"nom" : "A"}, {"nom" : "C"}])");
}

// Every value becomes a JSON string. A NULL becomes "", and a decimal loses its trailing zeros
// (15000.50 gives "15000.5", 2500.00 gives "2500"). A date becomes dd/MM/yyyy, a datetime adds its
// time and a time stays hh:mm:ss. Quotes, backslashes, tabs and newlines are escaped while é stays
// as it is.
TEST_F(DataSetExportTest, JsonValuesAreTextsEscapedNullsEmptyDatesDayFirst)
{
    const QString tricky = QStringLiteral("Dit \"oui\" \\ puis\tnon\nfin é");
    year("INSERT INTO langue (code, libelle) VALUES (?, ?)", {"FR", tricky});
    // A prepared statement (bound values) and plain text give the same texts.
    const SqlResult bound = year("SELECT libelle AS texte, NULL AS vide, CAST(15000.5 AS DECIMAL(15,2)) AS montant, "
                                 "12 AS entier, DATE '2012-03-05' AS jour, "
                                 "CAST('2012-03-05 14:30:00' AS DATETIME) AS moment, "
                                 "CAST('08:15:00' AS TIME) AS heure FROM langue WHERE code = ?",
                                 {"FR"});
    // The same values read without bound parameters must give the same texts as the prepared
    // statement.
    const SqlResult plain = year("SELECT CAST(15000.5 AS DECIMAL(15,2)) AS montant, DATE '2012-03-05' AS jour, "
                                 "CAST(2500 AS DECIMAL(15,2)) AS rond, NULL AS vide");

    EXPECT_EQ(jsonArray(bound),
              "[{\"texte\" : \"Dit \\\"oui\\\" \\\\ puis\\tnon\\nfin é\", \"vide\" : \"\", \"montant\" : \"15000.5\", "
              "\"entier\" : \"12\", \"jour\" : \"05/03/2012\", \"moment\" : \"05/03/2012 14:30:00\", "
              "\"heure\" : \"08:15:00\"}]");
    EXPECT_EQ(jsonArray(plain),
              R"([{"montant" : "15000.5", "jour" : "05/03/2012", "rond" : "2500", "vide" : ""}])");
    // The text is valid JSON that gives the values back.
    const QJsonObject object = QJsonDocument::fromJson(jsonArray(bound).toUtf8()).array().first().toObject();
    EXPECT_EQ(object.value("texte").toString(), tricky);
    EXPECT_EQ(object.value("vide").toString(), "");
}

TEST_F(DataSetExportTest, JsonFileHasOneRecordPerLineAndIsReplaced)
{
    const QString path = folder.filePath("students.json");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than what the export writes, so leftover bytes would show if the
    // file were not truncated.
    old.write("ancien contenu bien plus long que le nouveau");
    old.close();

    DataSetToJSONFile(year("SELECT 'A' AS nom, 1 AS n UNION ALL SELECT 'B', 2 UNION ALL SELECT 'C', 3"), path);
    // The file has "[" on its own line, one record per line with a comma after every record but
    // the last, "]" on the last line, and CRLF at every line end.
    EXPECT_EQ(fileBytes(path), "[\r\n{\"nom\" : \"A\", \"n\" : \"1\"},\r\n{\"nom\" : \"B\", \"n\" : \"2\"},\r\n"
                               "{\"nom\" : \"C\", \"n\" : \"3\"}\r\n]\r\n");

    DataSetToJSONFile(year("SELECT 'A' AS nom FROM DUAL WHERE 1 = 0"), path);
    // An empty result still writes the brackets, with an empty line between them.
    EXPECT_EQ(fileBytes(path), "[\r\n\r\n]\r\n");

    const QString unreachable = folder.filePath("absent/classes.json");
    // A file inside a missing folder cannot be opened, and the error begins with the fixed text
    // followed by the path.
    EXPECT_TRUE(errorOf([&] { DataSetToJSONFile(year("SELECT 1 AS n"), unreachable); })
                    .startsWith("Impossible d'écrire le fichier " + unreachable));
}

TEST_F(DataSetExportTest, ExcelExportLeavesOutExcludedColumnsWhateverTheirCase)
{
    // The exclusion list "ID;montant" is split on ";" and matched without case, so it removes the
    // "id" and "Montant" columns; "total" stays because it is a different name.
    ExportDataSetToExcel(year(PaymentsQuery), "JOURNAL_VERSEMENTS", "JOURNAL DES VERSEMENTS", "ID;montant", false);

    const QString path = pathOf("JOURNAL_VERSEMENTS");
    EXPECT_EQ(captions, QStringList({"Exporter vers le répertoire"}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().kind, MessageKind::Information);
    // The information message puts a newline before the path, and the folder dialog is shown once
    // with its caption.
    EXPECT_EQ(messages.first().text, "Vos données ont été exportées vers le fichier Excel ayant pour nom \n" + path);

    const WorkbookReader workbook = WorkbookReader::Open(path);
    ASSERT_EQ(workbook.sheetNames(), QStringList({"JOURNAL_VERSEMENTS"}));
    EXPECT_EQ(workbook.cell(0, 1, 1), QVariant("JOURNAL DES VERSEMENTS"));
    // The title is in A1 and the column names in row 4, so the two records fill rows 5 and 6 of
    // columns A to D.
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:D6");
    const QVariantList expected[] = {
        {"nom", "jour", "sexe", "total"},
        // Dates stay dates and amounts numbers: a spreadsheet sorts and sums them.
        {"NGONO", QDate(2012, 3, 5), "F", 15000.5},
        {"ABENA", QVariant(), "M", 2500.0},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(workbook.cell(0, row + 4, column + 1), expected[row][column]) << row + 4 << "," << column + 1;
    }
    // The title's look: Arial 12 bold, centred.
    const QByteArray styles = SpreadsheetZipArchive(path).read("xl/styles.xml");
    EXPECT_TRUE(styles.contains(R"(<b/><sz val="12"/>)") && styles.contains(R"(<name val="Arial"/>)")) << styles.toStdString();
    EXPECT_TRUE(styles.contains(R"(<alignment horizontal="center"/>)"));
}

// With zero rows the column names are still written in row 4, and the used range ends there.
TEST_F(DataSetExportTest, ExcelExportOfAnEmptyResultStillNamesItsColumnsInRowFour)
{
    ExportDataSetToExcel(year(PaymentsQuery + " LIMIT 0"), "VIDE", "JOURNAL DES VERSEMENTS", "id;MONTANT", false);

    const WorkbookReader workbook = WorkbookReader::Open(pathOf("VIDE"));
    EXPECT_EQ(workbook.cell(0, 1, 1), QVariant("JOURNAL DES VERSEMENTS"));
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:D4");
    QStringList header;
    for (int column = 1; column <= 4; ++column)
        header.append(workbook.cellText(0, 4, column));
    EXPECT_EQ(header, QStringList({"nom", "jour", "sexe", "total"}));
    EXPECT_TRUE(workbook.cellText(0, 5, 1).isEmpty());
}

// A block of text format over A1:C200 made a column text in its first rows
// and numbers after: each column keeps one kind on every row.
TEST_F(DataSetExportTest, ExcelExportOfDataOnlyKeepsEachColumnsKindOnEveryRow)
{
    const SqlResult rows = year("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 205) "
                                "SELECT n, CONCAT('0', n) AS tel, CAST(n * 1000 AS DECIMAL(15,2)) AS montant FROM seq");
    // With the last flag set, no title and no column-name row are written: the first record lands
    // in row 1 and the 205 records reach row 205.
    ExportDataSetToExcel(rows, "BIL_VERS_20120305101502123_042", QString(), QString(), true);

    const WorkbookReader workbook = WorkbookReader::Open(pathOf("BIL_VERS_20120305101502123_042"));
    EXPECT_EQ(workbook.sheetName(0), "BIL_VERS_20120305101502123_042");
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:C205");
    // The rows checked are on both sides of row 200, the last row of the old text block, and each
    // column must keep the same kind of value there as in row 1.
    for (int row : {1, 196, 200, 201, 205}) {
        EXPECT_EQ(workbook.cell(0, row, 1), QVariant(double(row))) << row;
        // The phone-like text keeps its leading zero, so it is stored as text and not converted to
        // a number.
        EXPECT_EQ(workbook.cell(0, row, 2), QVariant("0" + QString::number(row))) << row;
        EXPECT_EQ(workbook.cell(0, row, 3), QVariant(row * 1000.0)) << row;
    }
    // The text format is the text column's alone: the workbook's one style
    // past the default is "@", and only column B's cells take it.
    const QByteArray sheet = SpreadsheetZipArchive(pathOf("BIL_VERS_20120305101502123_042")).read("xl/worksheets/sheet1.xml");
    const QByteArray styles = SpreadsheetZipArchive(pathOf("BIL_VERS_20120305101502123_042")).read("xl/styles.xml");
    EXPECT_TRUE(styles.contains(R"(<numFmt numFmtId="164" formatCode="@"/>)")) << styles.toStdString();
    // Two cell styles mean the default plus the single text style, so no other column gets a
    // format.
    EXPECT_TRUE(styles.contains(R"(<cellXfs count="2">)"));
    // Cell B205 uses style 1 and a shared string, while A205 and C205 hold plain numbers with no
    // style.
    EXPECT_TRUE(sheet.contains(R"(<c r="B205" s="1" t="s">)")) << sheet.left(400).toStdString();
    EXPECT_TRUE(sheet.contains(R"(<c r="A205"><v>205</v></c>)"));
    EXPECT_TRUE(sheet.contains(R"(<c r="C205"><v>205000</v></c>)"));
}

// An existing target file is refused by both Excel exports with the same message, and its bytes
// stay unchanged.
TEST_F(DataSetExportTest, ExcelExportsStopBeforeWritingWhenTheFolderOrTheNameIsRefused)
{
    const QString existing = pathOf("Categories_Charges");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garder");
    file.close();
    const SqlResult rows = year(PaymentsQuery);

    EXPECT_EQ(errorOf([&] { ExporterDataSetVersExcel(rows, "Categories_Charges", "T", {0}, {"Id"}); }),
              "Le fichier destination :" + existing + "Existe déjà.");
    EXPECT_EQ(errorOf([&] { ExportDataSetToExcel(rows, "Categories_Charges", "T", QString(), false); }),
              "Le fichier destination :" + existing + "Existe déjà.");
    EXPECT_EQ(fileBytes(existing), "garder");

    chosenFolder.clear(); // the user cancels the folder dialog
    // A cancelled folder choice ends the export with this error, before any file is written or any
    // message is shown.
    EXPECT_EQ(errorOf([&] { ExportDataSetToExcel(rows, "LISTE", "T", QString(), false); }),
              "Impossible d'ouvrir le repertoire");
    EXPECT_FALSE(QFile::exists(pathOf("LISTE")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DataSetExportTest, ChosenColumnsExportWritesThemUnderTheirTitlesAsDatesTextsAndNumbers)
{
    // The indices are zero-based positions in the result, written in the order given: 3 is jour, 1
    // is nom and 2 is Montant, each under the matching title.
    ExporterDataSetVersExcel(year(PaymentsQuery), "Depenses_Charges_Dates", "DEPENSES", {3, 1, 2},
                             {"Date dépense", "Nom", "Montant"});

    const QString path = pathOf("Depenses_Charges_Dates");
    ASSERT_EQ(messages.size(), 1);
    // This export confirms with a different text from the other Excel export, with the path after
    // a colon.
    EXPECT_EQ(messages.first().text, "Données enregistrées dans le fichier : " + path);
    const WorkbookReader workbook = WorkbookReader::Open(path);
    EXPECT_EQ(workbook.sheetName(0), "Depenses_Charges_Dates");
    EXPECT_EQ(workbook.cell(0, 1, 1), QVariant("DEPENSES"));
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:C6");
    const QVariantList expected[] = {
        {"Date dépense", "Nom", "Montant"},
        {QDate(2012, 3, 5), "NGONO", 15000.0},
        {QVariant(), "ABENA", 2500.5},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(workbook.cell(0, row + 4, column + 1), expected[row][column]) << row + 4 << "," << column + 1;
    }

    EXPECT_EQ(errorOf([&] { ExporterDataSetVersExcel(year(PaymentsQuery), "Autre", "T", {9}, {"X"}); }),
              "Une erreur est survenue :\nLa colonne 9 n'existe pas dans les données.");
    EXPECT_FALSE(QFile::exists(pathOf("Autre")));
}

} // namespace
