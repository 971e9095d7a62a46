#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/RefusalOf.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include "support/HeavyWorkbooks.h"
#include "support/HostileFiles.h"
#include "support/HostileWorkbooks.h"
#include "support/MemoryCap.h"
#include "support/XlsxPackage.h"
#include "support/XlsWorkbookBytes.h"

#include <cstring>
#include <tuple>

#include <utility>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/workbooks/") + QString::fromLatin1(name);
}

// A zip package of the given parts.
void writeZip(const QString& path, const XlsxPackage::Parts& parts)
{
    ASSERT_TRUE(XlsxPackage::Write(path, parts));
}

using XlsxPackage::BookOfSheets;
using XlsxPackage::PackageRelationships;
using XlsxPackage::RelationshipsTo;
// The name spaces of a hand-made package's parts.
const QByteArray& main = XlsxPackage::Main;
const QByteArray& rels = XlsxPackage::Rels;
const QByteArray& type = XlsxPackage::Type;

void expectCells(const WorkbookReader& workbook, int row, const QStringList& texts)
{
    for (int column = 1; column <= texts.size(); ++column)
        EXPECT_EQ(workbook.cellText(0, row, column), texts.at(column - 1)) << "row " << row << " column " << column;
}

// A file as the readers' messages name it.
QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString errorOf(const QString& path)
{
    try {
        WorkbookReader::Open(path);
    } catch (const AppError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// An XML part of the given element holding blanks, an empty element every
// 256 Ko (no thing the XML gives is longer than a cell may be): it packs to
// almost nothing.
QByteArray blankPart(const QByteArray& element, qsizetype blanks)
{
    const QByteArray run = QByteArray(256 * 1024, ' ') + "<b/>";
    return "<" + element + " " + main + ">" + HostileWorkbooks::Repeated(run, blanks / run.size()) + "</" + element + ">";
}

TEST(WorkbookReader, ReadsTheStudentWorkbookWithMatricules)
{
    const WorkbookReader workbook = WorkbookReader::Open(fixture("students-with-matricule.xlsx"));
    ASSERT_EQ(workbook.sheetCount(), 1);
    EXPECT_EQ(workbook.sheetName(0), "Feuil1");
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:M5");

    // A date cell comes back as a date, a number cell as a double shown without decimals.
    EXPECT_EQ(workbook.cell(0, 1, 5), QVariant(QDate(2008, 3, 5)));
    EXPECT_EQ(workbook.cell(0, 1, 8), QVariant(677123456.0));
    expectCells(workbook, 1, {"12A001", "ABENA", "Marie Claire", "F", "05/03/2008", "Yaoundé", "N", "677123456",
                              "Bastos", "ABENA Paul", "NGO Rose", "", "Camerounaise"});
    expectCells(workbook, 2, {"12A002", "NKOULOU", "Jean", "m", "30/11/2007", "Douala", "o", "699 00 11 22", "Akwa",
                              "", "", "ETOUNDI Luc", ""});
    // A date typed as text stays text; empty cells are invalid values.
    EXPECT_EQ(workbook.cell(0, 3, 5), QVariant(QStringLiteral("29/02/2008")));
    EXPECT_FALSE(workbook.cell(0, 3, 4).isValid());
    expectCells(workbook, 3, {"12A003", "O'NEIL", "Grace", "", "29/02/2008", "Buea", "", "", "", "", "", "", "Nigériane"});
    EXPECT_FALSE(workbook.cell(0, 4, 1).isValid());
    EXPECT_EQ(workbook.cellText(0, 5, 1), "12A999");
}

TEST(WorkbookReader, ReadsTheOlderBinaryFormatWithTheSameValues)
{
    const WorkbookReader workbook = WorkbookReader::Open(fixture("students-without-matricule.xls"));
    ASSERT_EQ(workbook.sheetCount(), 1);
    EXPECT_EQ(workbook.sheetName(0), "Feuil1");
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:L5");
    EXPECT_EQ(workbook.cell(0, 1, 4), QVariant(QDate(2008, 3, 5)));
    EXPECT_EQ(workbook.cell(0, 1, 7).typeId(), QMetaType::Double);
    expectCells(workbook, 1, {"ABENA", "Marie Claire", "F", "05/03/2008", "Yaoundé", "N", "677123456", "Bastos",
                              "ABENA Paul", "NGO Rose", "", "Camerounaise"});
    expectCells(workbook, 3, {"O'NEIL", "Grace", "", "29/02/2008", "Buea", "", "", "", "", "", "", "Nigériane"});
    EXPECT_FALSE(workbook.cell(0, 4, 1).isValid());
    EXPECT_EQ(workbook.cellText(0, 5, 1), "NOT");
}

TEST(WorkbookReader, CountsEverySheetEvenAnEmptyOne)
{
    const WorkbookReader workbook = WorkbookReader::Open(fixture("two-sheets.xlsx"));
    EXPECT_EQ(workbook.sheetCount(), 2);
    EXPECT_EQ(workbook.sheetNames(), QStringList({"Feuil1", "Feuil2"}));
    EXPECT_EQ(workbook.sheetIndex("feuil2"), 1);
    EXPECT_EQ(workbook.sheetIndex("Feuil3"), -1);
    EXPECT_TRUE(workbook.usedRange(1).isEmpty());
    EXPECT_FALSE(workbook.cell(1, 1, 1).isValid());
    EXPECT_THROW(workbook.cell(2, 1, 1), AppError);
}

TEST(WorkbookReader, ReadsByContentWhateverTheExtension)
{
    QTemporaryDir folder;
    const QString disguised = folder.filePath("liste.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("students-without-matricule.xls"), disguised));
    const QString alsoDisguised = folder.filePath("liste.xls");
    ASSERT_TRUE(QFile::copy(fixture("students-with-matricule.xlsx"), alsoDisguised));

    EXPECT_EQ(WorkbookReader::Open(disguised).cellText(0, 1, 1), "ABENA");
    EXPECT_EQ(WorkbookReader::Open(alsoDisguised).cellText(0, 1, 1), "12A001");
}

TEST(WorkbookReader, RefusesWhatIsNotAWorkbookWithAFrenchMessage)
{
    QTemporaryDir folder;
    const QString text = folder.filePath("notes.xlsx");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("matricule;nom\n12A001;ABENA\n");
    file.close();
    const QString zip = folder.filePath("archive.xlsx");
    writeZip(zip, {{"lisezmoi.txt", "bonjour"}});
    const QString empty = folder.filePath("vide.xls");
    QFile(empty).open(QIODevice::WriteOnly);

    EXPECT_EQ(errorOf(text), QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xls ou .xlsx).").arg(nameOf(text)));
    EXPECT_EQ(errorOf(empty), QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xls ou .xlsx).").arg(nameOf(empty)));
    EXPECT_EQ(errorOf(zip), QStringLiteral("Le fichier %1 est une archive zip mais pas un classeur Excel.").arg(nameOf(zip)));
    EXPECT_EQ(errorOf(folder.filePath("absent.xlsx")),
              QStringLiteral("Le fichier %1 n'existe pas.").arg(nameOf(folder.filePath("absent.xlsx"))));
}

// A package written by hand: inline strings, booleans, cells and rows without
// positions, gaps, rich text, escapes, formula results, errors, the 1904 date
// system, date and time formats told from plain number formats, a chart sheet.
TEST(WorkbookReader, ReadsEveryKindOfCellOfAHandMadePackage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("fait-main.xlsx");
    writeZip(path, {
        {"_rels/.rels", PackageRelationships()},
        {"xl/book.xml", "<workbook " + main + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                            R"(<workbookPr date1904="1"/><sheets><sheet name="Données" sheetId="1" r:id="rId1"/>)"
                            R"(<sheet name="Graphique" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/book.xml.rels",
         "<Relationships " + rels + "><Relationship Id=\"rId1\" Type=\"" + type
             + "worksheet\" Target=\"/xl/worksheets/data.xml\"/><Relationship Id=\"rId2\" Type=\"" + type
             + "chartsheet\" Target=\"chartsheets/sheet1.xml\"/><Relationship Id=\"rId3\" Type=\"" + type
             + "sharedStrings\" Target=\"strings.xml\"/><Relationship Id=\"rId4\" Type=\"" + type
             + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/strings.xml", "<sst " + main + R"(><si><r><t>Bon</t></r><r><t xml:space="preserve">jour</t></r>)"
                               R"(<rPh sb="0" eb="1"><t>ボン</t></rPh></si><si><t>ligne_x000D_suite</t></si></sst>)"},
        {"xl/styles.xml", "<styleSheet " + main + R"(><numFmts count="3">)"
                              R"(<numFmt numFmtId="164" formatCode="[Red]#,##0.00"/>)"
                              R"(<numFmt numFmtId="165" formatCode="yyyy\-mm\-dd hh:mm"/>)"
                              R"(<numFmt numFmtId="166" formatCode="[h]:mm"/></numFmts>)"
                              R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                              R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/>)"
                              R"(<xf numFmtId="166"/><xf numFmtId="14"><alignment horizontal="center"/></xf></cellXfs></styleSheet>)"},
        {"xl/worksheets/data.xml",
         "<worksheet " + main + R"(><sheetData>)"
             R"(<row r="2"><c r="B2" t="inlineStr"><is><t>en ligne</t></is></c><c t="b"><v>1</v></c>)"
             R"(<c r="E2" s="1"><v>1234.5</v></c><c t="s"><v>0</v></c></row>)"
             R"(<row><c><v>42</v></c><c r="D3" s="2"><v>0.5</v></c><c r="E3" s="3"><v>0.75</v></c>)"
             R"(<c r="F3" s="4"><v>1</v></c><c r="G3" t="str"><f>A3&amp;""</f><v>42</v></c>)"
             R"(<c r="H3" t="e"><v>#DIV/0!</v></c><c r="I3" t="s"><v>1</v></c><c r="J3" s="1"/></row>)"
             R"(<row r="7"><c r="A7" t="b"><v>0</v></c></row></sheetData></worksheet>)"},
    });

    const WorkbookReader workbook = WorkbookReader::Open(path);
    ASSERT_EQ(workbook.sheetNames(), QStringList({"Données"}));
    EXPECT_EQ(workbook.usedRange(0).text(), "A2:I7");
    EXPECT_EQ(workbook.cell(0, 2, 2), QVariant("en ligne"));
    EXPECT_EQ(workbook.cell(0, 2, 3), QVariant(true));
    EXPECT_EQ(workbook.cell(0, 2, 5), QVariant(1234.5));
    EXPECT_EQ(workbook.cell(0, 2, 6), QVariant("Bonjour"));
    EXPECT_EQ(workbook.cell(0, 3, 1), QVariant(42.0));
    EXPECT_EQ(workbook.cell(0, 3, 4), QVariant(QDateTime(QDate(1904, 1, 1), QTime(12, 0))));
    EXPECT_EQ(workbook.cell(0, 3, 5), QVariant(QTime(18, 0)));
    EXPECT_EQ(workbook.cell(0, 3, 6), QVariant(QDate(1904, 1, 2)));
    EXPECT_EQ(workbook.cell(0, 3, 7), QVariant("42"));
    EXPECT_EQ(workbook.cell(0, 3, 8), QVariant("#DIV/0!"));
    EXPECT_EQ(workbook.cell(0, 3, 9), QVariant("ligne\rsuite"));
    EXPECT_FALSE(workbook.cell(0, 3, 10).isValid());
    EXPECT_EQ(workbook.cell(0, 7, 1), QVariant(false));
    EXPECT_EQ(workbook.cellText(0, 7, 1), "FAUX");
}

// Read whole, a sheet of hundreds of megabytes held the import for a minute
// and gigabytes of memory before it was refused.
TEST(WorkbookReader, ASheetFarLargerThanAnyListOrAFileThatIsNoRegularOneIsRefusedAtOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("immense.xlsx");
    writeZip(path, {
        {"_rels/.rels", PackageRelationships()},
        {"xl/book.xml", "<workbook " + main + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                            R"(<sheets><sheet name="Liste" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/book.xml.rels", "<Relationships " + rels + "><Relationship Id=\"rId1\" Type=\"" + type
                                       + "worksheet\" Target=\"sheet.xml\"/></Relationships>"},
        {"xl/sheet.xml", blankPart("worksheet", 33 * 1024 * 1024)},
    });
    EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est refusé : sa partie xl/sheet.xml dépasse 32 Mo une fois "
                                            "décompressée, bien plus que toute liste d'élèves.")
                                 .arg(nameOf(path)));
    // An .xls is not packed: past 32 Mo it is refused before it is read.
    const QString heavy = folder.filePath("lourd.xls");
    ASSERT_TRUE(writeFile(heavy, XlsBytes::CompoundFile(XlsBytes::WorkbookStream({}, {{"F", {}}}))
                                     + QByteArray(33 * 1024 * 1024, '\0')));
    EXPECT_EQ(errorOf(heavy), QStringLiteral("Le classeur lourd.xls est refusé : il dépasse 32 Mo, bien plus que toute liste "
                                             "d'élèves."));

    const QString zero = folder.filePath("classe.xls");
    ASSERT_TRUE(linkToDevZero(zero));
    const QString pipe = folder.filePath("classe.xlsx");
    ASSERT_TRUE(namedPipe(pipe));
    EXPECT_EQ(errorOf(zero), notRegularRefusal(zero));
    EXPECT_EQ(errorOf(pipe), notRegularRefusal(pipe));
}

// Each part was under its own limit, so a file naming one part for every sheet
// had it inflated again and again: 200 sheets ran the program out of memory.
TEST(WorkbookReader, AWorkbookIsRefusedOnceItsPartsTogetherPassTheirBound)
{
    QTemporaryDir folder;
    const QString repeated = folder.filePath("repetee.xlsx");
    writeZip(repeated, {
        {"_rels/.rels", PackageRelationships()},
        {"xl/book.xml", BookOfSheets(200)},
        {"xl/_rels/book.xml.rels", RelationshipsTo(QList<QByteArray>{"sheet.xml", "/xl/./Sheet.xml"} + QList<QByteArray>(198, "sheet.xml"))},
        {"xl/sheet.xml", "<worksheet " + main + R"(><sheetData><row r="1"><c r="A1"><v>1</v></c></row>)"
                             "</sheetData></worksheet>"},
    });
    EXPECT_EQ(errorOf(repeated), QStringLiteral("Le classeur %1 est refusé : ses feuilles « F1 » et « F2 » désignent "
                                                "la même partie xl/Sheet.xml.")
                                     .arg(nameOf(repeated)));

    // Parts of their own, each under 32 Mo, more than 64 Mo together.
    const QString large = folder.filePath("volumineux.xlsx");
    writeZip(large, {
        {"_rels/.rels", PackageRelationships()},
        {"xl/book.xml", BookOfSheets(1)},
        {"xl/_rels/book.xml.rels", RelationshipsTo({"sheet.xml"})},
        {"xl/strings.xml", blankPart("sst", 30 * 1024 * 1024)},
        {"xl/styles.xml", blankPart("styleSheet", 30 * 1024 * 1024)},
        {"xl/sheet.xml", blankPart("worksheet", 5 * 1024 * 1024)},
    });
    EXPECT_EQ(errorOf(large), QStringLiteral("Le classeur %1 est refusé : ses parties dépassent 64 Mo en tout une "
                                             "fois décompressées, bien plus que toute liste d'élèves.")
                                  .arg(nameOf(large)));

    // A part read twice counts twice.
    const QString parts = folder.filePath("parties.zip");
    writeZip(parts, {{"a.xml", QByteArray(600 * 1024, ' ')}, {"b.xml", QByteArray(600 * 1024, ' ')}});
    const QString overOneMegabyte = QStringLiteral("Le classeur %1 est refusé : ses parties dépassent 1 Mo en tout "
                                                   "une fois décompressées, bien plus que toute liste d'élèves.")
                                        .arg(nameOf(parts));
    const SpreadsheetZipArchive again(parts, {}, 1024 * 1024);
    EXPECT_EQ(again.read("a.xml").size(), 600 * 1024);
    EXPECT_EQ(RefusalOf([&] { again.read("a.xml"); }), overOneMegabyte);
    const SpreadsheetZipArchive both(parts, {}, 1024 * 1024);
    EXPECT_EQ(both.read("a.xml").size(), 600 * 1024);
    EXPECT_EQ(RefusalOf([&] { both.read("b.xml"); }), overOneMegabyte);
}

} // namespace

namespace {

// A shared text of the given length in runs of at most 4,096 characters, as
// a spreadsheet program writes a long text of many formats.
QByteArray sharedText(qsizetype length)
{
    QByteArray runs;
    for (qsizetype written = 0; written < length; written += 4096)
        runs += "<r><t>" + QByteArray(qMin<qsizetype>(4096, length - written), 'A') + "</t></r>";
    return runs;
}

// A package whose one sheet has rows x columns cells all naming one shared
// text of the given length: a few kilobytes packed.
void writeAmplifiedWorkbook(const QString& path, qsizetype sharedLength, int rows, int columns)
{
    QByteArray sheet = "<worksheet " + main + "><sheetData>";
    for (int row = 1; row <= rows; ++row) {
        sheet += "<row r=\"" + QByteArray::number(row) + "\">";
        for (int column = 0; column < columns; ++column)
            sheet += "<c t=\"s\"><v>0</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    writeZip(path, {
        {"_rels/.rels", PackageRelationships()},
        {"xl/book.xml", BookOfSheets(1)},
        {"xl/_rels/book.xml.rels", RelationshipsTo({"sheet.xml"})},
        {"xl/strings.xml", "<sst " + main + "><si>" + sharedText(sharedLength) + "</si></sst>"},
        {"xl/sheet.xml", sheet},
    });
}

} // namespace

// One text of 8 million characters named by 2,000 rows of 14 cells (10 Ko
// packed) grew to gigabytes in the hands of the import, which copies each
// cell's text: a shared text holds what a cell allows (refused as it is
// read), and all the cells of a workbook together no more than their bound.
TEST(WorkbookReader, ACellTextOrAllTheTextsTogetherPastTheirBoundAreRefused)
{
    QTemporaryDir folder;
    struct Case {
        const char* file;
        qsizetype sharedLength;
        int rows;
        QString refusal;
    };
    const Case cases[] = {
        {"amplifie.xlsx", 8'000'000, 2000,
         "sa chaîne partagée 0 compte plus des 32767 caractères qu'une cellule de tableur peut contenir (partie "
         "xl/strings.xml), bien plus que toute liste d'élèves."},
        // At the limit of a cell, 2,000 x 14 cells would hand out 917 million characters.
        {"plein.xlsx", 32'767, 2000,
         "ses cellules contiennent plus de 67108864 caractères en tout (à la cellule E147 de la feuille « F1 »), "
         "bien plus que toute liste d'élèves."},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(c.file);
        writeAmplifiedWorkbook(path, c.sharedLength, c.rows, 14);
        EXPECT_LT(QFileInfo(path).size(), 100 * 1024) << c.file;
        EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est refusé : ").arg(nameOf(path)) + c.refusal);
    }

    // The same text at the limit, named by a list's worth of cells, is read.
    const QString list = folder.filePath("liste.xlsx");
    writeAmplifiedWorkbook(list, 32'767, 100, 14);
    const WorkbookReader workbook = WorkbookReader::Open(list);
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:N100");
    EXPECT_EQ(workbook.cellText(0, 100, 14).size(), 32'767);
}

namespace {

using namespace XlsBytes;

// Sheets holding A1 and their farthest cell only, each declaring the whole
// sheet as its dimension.
QByteArray sparseXls(int sheets)
{
    QList<Sheet> list;
    for (int i = 1; i <= sheets; ++i)
        list.append({QStringLiteral("F%1").arg(i), Dimension(65536, 256) + Number(0, 0, i) + Number(65535, 255, -i)});
    return CompoundFile(WorkbookStream({}, list));
}

void writeSparseXlsx(const QString& path, int sheets)
{
    // The parts' names outlive the list that points at them.
    XlsxPackage::Parts parts{{"_rels/.rels", PackageRelationships()}, {"xl/book.xml", BookOfSheets(sheets)}};
    QList<QByteArray> names;
    for (int i = 1; i <= sheets; ++i) {
        names.append("sheet" + QByteArray::number(i) + ".xml");
        parts.append({"xl/" + names.last(),
                           "<worksheet " + main + R"(><dimension ref="A1:XFD1048576"/><sheetData>)"
                               R"(<row r="1"><c r="A1"><v>)" + QByteArray::number(i) + R"(</v></c></row>)"
                               R"(<row r="1048576"><c r="XFD1048576"><v>)" + QByteArray::number(-i)
                               + "</v></c></row></sheetData></worksheet>"});
    }
    parts.append({"xl/_rels/book.xml.rels", RelationshipsTo(names)});
    writeZip(path, parts);
}

// What the reader must give for a sparse workbook of that many sheets: the
// names listed first, then each sheet's two cells and its whole extent.
bool readsSparseWorkbook(const QString& path, int sheets, const QString& extent, int lastRow, int lastColumn)
{
    if (WorkbookReader::Sheets(path, 1).count != sheets)
        return false;
    const WorkbookReader workbook = WorkbookReader::Open(path);
    for (int i = 0; i < sheets; ++i) {
        if (workbook.cell(i, 1, 1) != QVariant(double(i + 1)) || workbook.cell(i, lastRow, lastColumn) != QVariant(double(-i - 1))
            || workbook.usedRange(i).text() != extent)
            return false;
    }
    return workbook.sheetCount() == sheets;
}

} // namespace

// A 10 Ko .xls of sheets holding A1 and IV65536 took 257 Mo a sheet, read cell
// by cell over its declared size before the sheets were counted: under a cap
// of 1.5 Go the reading itself gave up. Each reader now lists the sheets first
// and keeps only the cells stored, whatever the dimension declared.
TEST(WorkbookReader, SparseSheetsAreReadWithinABoundOfMemoryWhateverTheyDeclare)
{
    QTemporaryDir folder;
    const QString xls = folder.filePath("creuse.xls");
    ASSERT_TRUE(writeFile(xls, sparseXls(10)));
    ASSERT_LT(QFileInfo(xls).size(), 16 * 1024);
    const QString xlsx = folder.filePath("creuse.xlsx");
    writeSparseXlsx(xlsx, 10);

    constexpr qint64 cap = 96 * 1024 * 1024;
    EXPECT_EQ(RunUnderMemoryCap(cap, [&] { return readsSparseWorkbook(xls, 10, "A1:IV65536", 65536, 256); }), 0);
    EXPECT_EQ(RunUnderMemoryCap(cap, [&] { return readsSparseWorkbook(xlsx, 10, "A1:XFD1048576", 1048576, 16384); }), 0);
    // One sheet alone took 280 Mo.
    ASSERT_TRUE(writeFile(xls, sparseXls(1)));
    EXPECT_EQ(RunUnderMemoryCap(cap, [&] { return readsSparseWorkbook(xls, 1, "A1:IV65536", 65536, 256); }), 0);
    // The cap holds: a reading that needs more fails under it.
    EXPECT_NE(RunUnderMemoryCap(cap, [] { return !QByteArray(2 * cap, 'x').isEmpty(); }), 0);
}

// An Excel 97 workbook made record by record: shared texts continued in a
// record of their own (the characters going from one byte to two there), a
// rich text, numbers kept whole, as hundredths, as doubles or as a row of
// them, dates and times told by their formats, texts in cells, booleans,
// errors and formulas' last results; a chart sheet is no worksheet. And an
// Excel 95 one, whose texts are in the workbook's code page.
TEST(WorkbookReader, ReadsEveryKindOfCellOfAHandMadeXlsWorkbook)
{
    const QString continued = QStringLiteral("Liste des élèves ") + QString(300, u'x') + QStringLiteral(" ΑΒΓ fin");
    const QByteArray sharedTable = Record(0x00FC, U32(3) + U32(3) + Text("Bonjour") + U16(continued.size()) + U8(0)
                                                      + Characters(continued.left(310), false))
                                   + Record(0x003C, U8(1) + Characters(continued.mid(310), true)
                                                        + U16(5) + U8(0x08) + U16(1) + Characters("riche", false)
                                                        + U32(0x00010000));
    const QByteArray globals = Record(0x0042, U16(1200)) + Record(0x041E, U16(164) + Text("dd/mm/yyyy"))
                               + Record(0x00E0, U16(0) + U16(0) + QByteArray(16, '\0'))
                               + Record(0x00E0, U16(0) + U16(164) + QByteArray(16, '\0'))
                               + Record(0x00E0, U16(0) + U16(14) + QByteArray(16, '\0'))
                               + Record(0x00E0, U16(0) + U16(20) + QByteArray(16, '\0')) + sharedTable;
    const QByteArray cells =
        Dimension(65536, 256) + SharedTextCell(0, 0, 0) + SharedTextCell(0, 1, 1) + SharedTextCell(0, 2, 2)
        + Record(0x027E, Cell(1, 0, 0) + U32((42u << 2) | 2)) + Record(0x027E, Cell(1, 1, 0) + U32((1234u << 2) | 3))
        + Record(0x027E, Cell(1, 2, 0) + U32(0x40934A00)) + Number(1, 3, 677123456)
        + Record(0x00BD, U16(2) + U16(0) + U16(1) + U32((39512u << 2) | 2) + U16(2) + U32((39512u << 2) | 2) + U16(3)
                             + U32(0x3FE80000) + U16(2))
        + Record(0x0204, Cell(3, 0, 0) + Text(QStringLiteral("Noël €"), 2, true))
        + Record(0x0205, Cell(3, 1, 0) + U8(1) + U8(0)) + Record(0x0205, Cell(3, 2, 0) + U8(0x07) + U8(1))
        + Record(0x0006, Cell(3, 3, 0) + U8(0) + QByteArray(5, '\0') + U16(0xFFFF) + U16(0) + U32(0) + U16(0))
        + Record(0x0207, Text("calculé")) + Record(0x0006, Cell(3, 4, 0) + F64(3.5) + U16(0) + U32(0) + U16(0));
    QTemporaryDir folder;
    const QString path = folder.filePath("fait-main.xls");
    ASSERT_TRUE(writeFile(path, CompoundFile(WorkbookStream(globals, {{"Données", cells}, {"Graphique", {}, 2}}))));

    const WorkbookReader workbook = WorkbookReader::Open(path);
    ASSERT_EQ(workbook.sheetNames(), QStringList({"Données"}));
    EXPECT_EQ(WorkbookReader::Sheets(path, 5).firstNames, QStringList({"Données"}));
    EXPECT_EQ(workbook.usedRange(0).text(), "A1:E4");
    const QList<std::tuple<int, int, QVariant>> expected{
        {1, 1, "Bonjour"}, {1, 2, continued}, {1, 3, "riche"},
        {2, 1, 42.0}, {2, 2, 12.34}, {2, 3, 1234.5}, {2, 4, 677123456.0},
        {3, 1, QDate(2008, 3, 5)}, {3, 2, QDate(2008, 3, 5)}, {3, 3, QTime(18, 0)},
        {4, 1, QStringLiteral("Noël €")}, {4, 2, true}, {4, 3, "#DIV/0!"}, {4, 4, "calculé"}, {4, 5, 3.5},
    };
    for (const auto& [row, column, value] : expected)
        EXPECT_EQ(workbook.cell(0, row, column), value) << "row " << row << " column " << column;

    // Excel 95: "Book", one-byte lengths of names, texts in code page 1252.
    const QByteArray excel95 = Bof(0x0005, 0x0500) + Record(0x0042, U16(1252))
                               + Record(0x0085, U32(0) + U8(0) + U8(0) + U8(6) + QByteArray("\xC9l\xE8ves")) + Eof();
    QByteArray stream = excel95;
    qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + excel95.indexOf("\x85\x00", 0) + 4);
    stream += Bof(0x0010, 0x0500) + Record(0x0204, Cell(0, 0, 0) + U16(6) + QByteArray("No\xEBl \x80")) + Eof();
    const QString old = folder.filePath("ancien.xls");
    ASSERT_TRUE(writeFile(old, CompoundFile(stream, QStringLiteral("Book"))));
    const WorkbookReader oldWorkbook = WorkbookReader::Open(old);
    EXPECT_EQ(oldWorkbook.sheetNames(), QStringList({"Élèves"}));
    EXPECT_EQ(oldWorkbook.cell(0, 1, 1), QVariant("Noël €"));
}

// A file may declare anything: what it stores is read, and only once; what
// contradicts itself is refused by name.
TEST(WorkbookReader, AnXlsFileIsReadForWhatItStoresAndRefusedWhenItContradictsItself)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("classe.xls");

    // Thousands of sheets naming the same records would read them again for each.
    QByteArray same = CompoundFile(WorkbookStream({}, {{"A", Number(0, 0, 1)}, {"B", Number(0, 0, 2)}}));
    const qsizetype secondPlace = same.indexOf(QByteArray("\x85\x00", 2), same.indexOf(QByteArray("\x85\x00", 2)) + 1) + 4;
    const qsizetype firstPlace = same.indexOf(QByteArray("\x85\x00", 2)) + 4;
    std::memcpy(same.data() + secondPlace, same.constData() + firstPlace, 4);
    ASSERT_TRUE(writeFile(path, same));
    EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est refusé : ses feuilles « A » et « B » désignent les mêmes "
                                            "enregistrements.").arg(nameOf(path)));

    // A table announcing four billion shared texts holds one: that one is read.
    const QByteArray announced = Record(0x00FC, U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + Text("seul"));
    ASSERT_TRUE(writeFile(path, CompoundFile(WorkbookStream(announced, {{"F", SharedTextCell(0, 0, 0)}}))));
    EXPECT_EQ(WorkbookReader::Open(path).cell(0, 1, 1), QVariant("seul"));
    ASSERT_TRUE(writeFile(path, CompoundFile(WorkbookStream(announced, {{"F", SharedTextCell(0, 0, 5)}}))));
    EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est endommagé : chaîne partagée 5 introuvable.").arg(nameOf(path)));

    ASSERT_TRUE(writeFile(path, CompoundFile(WorkbookStream(Record(0x002F, U16(0)), {{"F", {}}}))));
    EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est protégé par un mot de passe.").arg(nameOf(path)));

    // The container: a stream declared larger than the file, a chain of
    // sectors that loops.
    QByteArray large = CompoundFile(WorkbookStream({}, {{"F", {}}}));
    qToLittleEndian<quint32>(0x7FFFFFFF, large.data() + 512 + 512 + 128 + 0x78);
    ASSERT_TRUE(writeFile(path, large));
    EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est endommagé : flux Workbook plus grand que le fichier.").arg(nameOf(path)));
    QByteArray looping = CompoundFile(WorkbookStream({}, {{"F", {}}}));
    qToLittleEndian<quint32>(2, looping.data() + 512 + 4 * 3);
    ASSERT_TRUE(writeFile(path, looping));
    EXPECT_EQ(errorOf(path), QStringLiteral("Le classeur %1 est endommagé : chaîne de secteurs de Workbook rompue.").arg(nameOf(path)));
}

// What spreadsheet programs write beside the plain cells: a formula's text
// result of any length after the records of a shared formula, an array or a
// data table, and continued over records of its own; records shorter than
// their kind, read within their length; containers of larger sectors.
TEST(WorkbookReader, ReadsAFormulasTextWhateverComesBetweenAndNoRecordPastItsEnd)
{
    const auto formula = [](int row, int column) {
        return Record(0x0006, Cell(row, column, 0) + U8(0) + QByteArray(5, '\0') + U16(0xFFFF) + U16(0) + U32(0) + U16(0));
    };
    const QString wide = QString(5000, QChar(0x016D)) + QStringLiteral("fin");
    const QByteArray cells =
        formula(0, 0) + Record(0x04BC, QByteArray(12, '\0')) + Record(0x0207, Text("F"))
        + formula(0, 1) + Record(0x0221, QByteArray(14, '\0')) + Record(0x0207, Text("BP"))
        + formula(0, 2) + Record(0x0236, QByteArray(16, '\0')) + Record(0x0207, Text("BP 1"))
        // 10,006 bytes of characters: the text goes on in a second record,
        // after a flag byte of its own.
        + formula(1, 0) + Record(0x0207, U16(int(wide.size())) + U8(1) + Characters(wide.left(4000), true))
        + Record(0x003C, U8(1) + Characters(wide.mid(4000), true))
        // A boolean record of six bytes holds no value: the next record is
        // no part of it.
        + Record(0x0205, Cell(2, 0, 0)) + Number(2, 1, 7);
    QTemporaryDir folder;
    const QString path = folder.filePath("formules.xls");
    for (const int sectorShift : {9, 12}) {
        ASSERT_TRUE(writeFile(path, CompoundFile(WorkbookStream({}, {{"Classe", cells}}), "Workbook", sectorShift)));
        const WorkbookReader workbook = WorkbookReader::Open(path);
        EXPECT_EQ(workbook.cell(0, 1, 1), QVariant("F")) << sectorShift;
        EXPECT_EQ(workbook.cell(0, 1, 2), QVariant("BP"));
        EXPECT_EQ(workbook.cell(0, 1, 3), QVariant("BP 1"));
        EXPECT_EQ(workbook.cell(0, 2, 1), QVariant(wide));
        EXPECT_FALSE(workbook.cell(0, 3, 1).isValid());
        EXPECT_EQ(workbook.cell(0, 3, 2), QVariant(7.0));
    }
}

// An Excel 95 workbook says which code page its texts are in; one saved on
// a Mac says 0x8000 (or 10000) for Mac Roman.
TEST(WorkbookReader, ReadsTheTextsOfAnExcel95WorkbookInItsCodePage)
{
    const QList<std::tuple<int, QByteArray, QString>> pages{
        {0x8000, "\x83lo\x95se", QStringLiteral("Éloïse")},
        {10000, "\x83lo\x95se", QStringLiteral("Éloïse")},
        {1252, "\xC9lo\xEFse \x80", QStringLiteral("Éloïse €")},
        {1251, "\xCC\xE0\xF0\xE8\xFF", QStringLiteral("Мария")},
        {850, "\x90lo\x8Bse", QStringLiteral("Éloïse")},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("ancien.xls");
    for (const auto& [codePage, bytes, text] : pages) {
        QByteArray stream = Bof(0x0005, 0x0500) + Record(0x0042, U16(codePage));
        const qsizetype place = stream.size() + 4;
        stream += Record(0x0085, U32(0) + U8(0) + U8(0) + U8(int(bytes.size())) + bytes) + Eof();
        qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + place);
        // A formula's text result, stored in the code page too.
        stream += Bof(0x0010, 0x0500) + Record(0x0204, Cell(0, 0, 0) + U16(int(bytes.size())) + bytes)
                  + Record(0x0006, Cell(0, 1, 0) + U8(0) + QByteArray(5, '\0') + U16(0xFFFF) + U16(0) + U32(0))
                  + Record(0x0207, U16(int(bytes.size())) + bytes) + Eof();
        ASSERT_TRUE(writeFile(path, CompoundFile(stream, QStringLiteral("Book"))));
        const WorkbookReader workbook = WorkbookReader::Open(path);
        EXPECT_EQ(workbook.sheetName(0), text) << codePage;
        EXPECT_EQ(workbook.cell(0, 1, 1), QVariant(text)) << codePage;
        EXPECT_EQ(workbook.cell(0, 1, 2), QVariant(text)) << codePage;
    }
}

namespace {

// An .xlsx of the program's writer holding the values in column A from row 1,
// shown in the number format.
void writeFormattedColumn(const QString& path, const QString& numberFormat, const QVariantList& values)
{
    WorkbookWriter writer;
    WorkbookSheet& sheet = writer.addSheet("Classe");
    sheet.setStyle(WorkbookRange::Parse(QStringLiteral("A1:A%1").arg(values.size())),
                   WorkbookCellStyle{.numberFormat = numberFormat});
    for (int row = 1; row <= values.size(); ++row)
        sheet.setValue(row, 1, values.at(row - 1));
    writer.save(path);
}

// The globals of an .xls whose cell format 1 shows the number format of that
// code (164), after the plain cell format 0.
QByteArray globalsShowing(const QString& code)
{
    return Record(0x041E, U16(164) + Text(code)) + Record(0x00E0, U16(0) + U16(0) + QByteArray(16, '\0'))
           + Record(0x00E0, U16(0) + U16(164) + QByteArray(16, '\0'));
}

} // namespace

// A birth date typed into a cell that shows the time too was refused by the
// import as "05/03/2012 00:00:00": a date and time at midnight is a date.
TEST(WorkbookReader, ADateCellWhoseTimeIsMidnightIsADateInEitherFormat)
{
    QTemporaryDir folder;
    const QString xlsx = folder.filePath("dates.xlsx");
    writeFormattedColumn(xlsx, "yyyy-mm-dd h:mm:ss",
                         {QDateTime(QDate(2012, 3, 5), QTime(0, 0)), QDateTime(QDate(2012, 3, 5), QTime(14, 30))});
    const QString xls = folder.filePath("dates.xls");
    ASSERT_TRUE(writeFile(xls, CompoundFile(WorkbookStream(globalsShowing("yyyy-mm-dd h:mm:ss"), {{"Classe", Number(0, 0, 40973, 1)
                                                                                    + Number(1, 0, 40973.5, 1)}}))));
    for (const QString& path : {xlsx, xls}) {
        const WorkbookReader workbook = WorkbookReader::Open(path);
        EXPECT_EQ(workbook.cell(0, 1, 1), QVariant(QDate(2012, 3, 5))) << path.toStdString();
        EXPECT_EQ(workbook.cellText(0, 1, 1), "05/03/2012");
        const QTime afternoon = path == xls ? QTime(12, 0) : QTime(14, 30);
        EXPECT_EQ(workbook.cell(0, 2, 1), QVariant(QDateTime(QDate(2012, 3, 5), afternoon))) << path.toStdString();
    }
}

// Files under the size limit that declared or repeated much took minutes and
// hundreds of megabytes: 100,000 cell formats naming one long number format,
// 400,000 formats beside 20,000 empty sheets, millions of cells packed six
// bytes each, millions of one-letter shared texts, millions of sheets. Each
// is now read, or refused by name, within a small multiple of its size.
TEST(WorkbookReader, FilesThatDeclareOrRepeatMuchAreReadWithinABoundOfTheirSize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("lourd.xls");
    const auto withinBound = [&](const QByteArray& bytes, const std::function<bool()>& read) {
        if (!writeFile(path, bytes))
            return false;
        return RunUnderMemoryCap(4 * bytes.size() + 64 * 1024 * 1024, read) == 0;
    };

    EXPECT_TRUE(withinBound(HeavyWorkbooks::ManyCellFormats(100000), [&] {
        return WorkbookReader::Open(path).cell(0, 1, 1) == QVariant(40000.0);
    }));
    EXPECT_TRUE(withinBound(HeavyWorkbooks::ManyEmptySheets(400000, 20000), [&] {
        return WorkbookReader::Sheets(path, 5).count == 20000 && WorkbookReader::Open(path).sheetCount() == 20000;
    }));
    EXPECT_TRUE(withinBound(HeavyWorkbooks::ManySharedTexts(2500000), [&] {
        const WorkbookReader workbook = WorkbookReader::Open(path);
        // Row r names the text 2,500 × (r - 1), a letter of the alphabet in turn.
        const auto letter = [](int index) { return QVariant(QString(QChar(u'a' + index % 26))); };
        return workbook.cell(0, 1, 1) == letter(0) && workbook.cell(0, 2, 1) == letter(2500)
               && workbook.cell(0, 1000, 1) == letter(999 * 2500) && workbook.usedRange(0).text() == "A1:A1000";
    }));
    EXPECT_TRUE(withinBound(HeavyWorkbooks::ManyPackedCells(1900, 256), [&] {
        return WorkbookReader::Open(path).usedRange(0).text() == "A1:IV1900";
    }));

    // Past the cells a workbook may give, or the sheets one read whole may
    // have, it is refused by name; its sheets are still counted.
    EXPECT_TRUE(withinBound(HeavyWorkbooks::ManyPackedCells(20000, 256), [&] {
        return errorOf(path).startsWith(QStringLiteral("Le classeur %1 est refusé : il contient plus de 500000 "
                                                       "cellules remplies (à la cellule").arg(nameOf(path)));
    }));
    EXPECT_TRUE(withinBound(HeavyWorkbooks::ManySheetNames(2600000), [&] {
        const WorkbookSheetList sheets = WorkbookReader::Sheets(path, 5);
        return sheets.count == 2600000 && sheets.firstNames.size() == 5
               && errorOf(path) == QStringLiteral("Le classeur %1 est refusé : il compte 2600000 feuilles, plus que "
                                                  "les 65536 qu'un classeur lu ici peut avoir.").arg(nameOf(path));
    }));
}

// A sheet named with a million letters made an import warning of two million
// characters that froze the program; a shared text's index of a million
// digits a message of a million, without the file's name. Every message names
// the file, shows what the file names cut to a few dozen characters, and
// stays under a thousand characters, whichever reader and route.
TEST(WorkbookReader, EveryMessageNamesTheFileAndCutsWhatTheFileNames)
{
    QTemporaryDir folder;
    const QByteArray million(1'000'000, 'N');
    const auto xlsx = [&](const QString& name, const XlsxPackage::Parts& parts) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(XlsxPackage::Write(path, parts)) << name.toStdString();
        return path;
    };

    const QString names = xlsx("noms.xlsx", HostileWorkbooks::LongSheetNames(1'000'000));
    const WorkbookSheetList sheets = WorkbookReader::Sheets(names, 5);
    ASSERT_EQ(sheets.count, 2);
    EXPECT_EQ(sheets.firstNames.at(0), QString(35, u'A') + QChar(0x2026) + QString(12, u'A'));

    // Names as long as a sheet's may be.
    XlsxPackage::Parts samePart = HostileWorkbooks::LongSheetNames(255);
    // The archive finds names of up to 255 bytes.
    const QByteArray longPart(200, 'N');
    samePart[2].second = XlsxPackage::RelationshipsTo({longPart, longPart});
    samePart.append({"xl/" + longPart, "<worksheet " + XlsxPackage::Main + "/>"});
    XlsxPackage::Parts missingPart = XlsxPackage::OneSheet({});
    missingPart[2].second = XlsxPackage::RelationshipsTo({million});
    const QString longName = QString(200, u'l') + QStringLiteral(".xlsx");
    const QString shownName = QString(35, u'l') + QChar(0x2026) + QStringLiteral("lllllll.xlsx");

    // An .xls whose two sheets, named with 255 letters, name the same records.
    QByteArray sameRecords = CompoundFile(
        WorkbookStream({}, {{QString(255, u'A'), Number(0, 0, 1)}, {QString(255, u'B'), Number(0, 0, 2)}}));
    const qsizetype firstPlace = sameRecords.indexOf(QByteArray("\x85\x00", 2)) + 4;
    const qsizetype secondPlace = sameRecords.indexOf(QByteArray("\x85\x00", 2), firstPlace) + 4;
    std::memcpy(sameRecords.data() + secondPlace, sameRecords.constData() + firstPlace, 4);
    const QString xls = folder.filePath("memes.xls");
    ASSERT_TRUE(writeFile(xls, sameRecords));

    const QList<std::pair<QString, QString>> cases{
        {xlsx("indice.xlsx", XlsxPackage::OneSheet(HostileWorkbooks::Cell(R"( t="s"><v>)" + QByteArray(1'000'000, '9')
                                                                            + "</v>"),
                                                   "<si><t>a</t></si>")),
         "Le classeur indice.xlsx est endommagé : chaîne partagée " + QString(35, u'9') + QChar(0x2026)
             + QString(12, u'9') + " introuvable."},
        {xlsx("meme-partie.xlsx", samePart),
         "Le classeur meme-partie.xlsx est refusé : ses feuilles « " + QString(35, u'A') + QChar(0x2026)
             + QString(12, u'A') + " » et « " + QString(35, u'B') + QChar(0x2026) + QString(12, u'B')
             + " » désignent la même partie xl/" + QString(32, u'N') + QChar(0x2026) + QString(12, u'N') + "."},
        {xlsx("partie.xlsx", missingPart),
         "Le classeur partie.xlsx ne contient pas la partie xl/" + QString(32, u'N') + QChar(0x2026)
             + QString(12, u'N') + "."},
        {xls, "Le classeur memes.xls est refusé : ses feuilles « " + QString(35, u'A') + QChar(0x2026)
                  + QString(12, u'A') + " » et « " + QString(35, u'B') + QChar(0x2026) + QString(12, u'B')
                  + " » désignent les mêmes enregistrements."},
        {xlsx(longName, missingPart), "Le classeur " + shownName + " ne contient pas la partie xl/" + QString(32, u'N')
                                          + QChar(0x2026) + QString(12, u'N') + "."},
    };
    for (const auto& [path, refusal] : cases) {
        const QString message = errorOf(path);
        EXPECT_EQ(message, refusal);
        EXPECT_LT(message.size(), 1000);
    }
}

// Files of a few kilobytes held the reader for seconds and hundreds of
// megabytes: names, an index and nesting a million long, parts inflating to
// 30 Mo, a million shared texts, cells or styles, 70,000 sheets, number
// formats full of brackets. Each is refused, under a cap of 64 Mo more than
// the reader held before, by what it costs for what it keeps, and its
// message, whichever route reads it, names the file in under 1,000 characters.
TEST(WorkbookReader, TheHostileShapesAreRefusedWithinTheirBudgetAndOneShortMessage)
{
    const QMap<QByteArray, QString> refusals{
        {"noms-de-feuilles", "est refusé : le nom de sa feuille « AAAAA"},
        {"indice-partage", "est endommagé : chaîne partagée 99999"},
        {"imbrication-feuille", "est refusé : ses éléments s'imbriquent sur plus de 64 niveaux (partie xl/sheet.xml)"},
        {"imbrication-partagee", "est refusé : ses éléments s'imbriquent sur plus de 64 niveaux (partie xl/strings.xml)"},
        {"imbrication-cellule", "est refusé : ses éléments s'imbriquent sur plus de 64 niveaux (partie xl/sheet.xml)"},
        {"imbrication-ouverte", "est refusé : ses éléments s'imbriquent sur plus de 64 niveaux (partie xl/sheet.xml)"},
        {"parties-gonflees", "est refusé : sa partie xl/strings.xml tient plus de 1 Mo sans un élément"},
        {"chaines-partagees", "est refusé : il compte plus de 500000 chaînes partagées"},
        {"cellules-identiques", "est refusé : il contient plus de 500000 cellules remplies (à la cellule A501"},
        {"feuilles", "est refusé : ses relations nomment plus de 65536 feuilles"},
        {"styles", "est refusé : il compte plus de 65536 styles de cellule"},
        {"formats-crochets", "est refusé : ses formats de nombre dépassent 4096, ou l'un d'eux 255 caractères"},
    };
    QTemporaryDir folder;
    const QList<HostileWorkbooks::Shape> shapes = HostileWorkbooks::All(1'000'000);
    ASSERT_EQ(shapes.size(), refusals.size());
    for (const HostileWorkbooks::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name.toStdString());
        const QString path = folder.filePath(QString::fromLatin1(shape.name) + ".xlsx");
        ASSERT_TRUE(XlsxPackage::Write(path, shape.parts));
        const QString expected = "Le classeur " + nameOf(path) + " " + refusals.value(shape.name);
        // A message told on the way out of the capped reading.
        const auto bounded = [&](const QString& message) {
            const bool within = message.size() < 1000 && message.contains(nameOf(path));
            if (!within)
                fprintf(stderr, "%s\n", qPrintable(message.left(1000)));
            return within;
        };
        EXPECT_EQ(RunUnderMemoryCap(64 * 1024 * 1024, [&] {
                      const QString message = errorOf(path);
                      if (!message.startsWith(expected))
                          fprintf(stderr, "%s\n", qPrintable(message.left(1000)));
                      return message.startsWith(expected) && bounded(message);
                  }),
                  0);
        EXPECT_EQ(RunUnderMemoryCap(64 * 1024 * 1024, [&] {
                      const QString message = RefusalOf([&] { WorkbookReader::Sheets(path, 5); });
                      return message.isEmpty() || bounded(message);
                  }),
                  0);
    }
}

// A date and time shown "hh:mm" read as a number of days: a cell reads as its
// format shows it, the time of day alone, to the minute, in either format; a
// duration ([h]:mm) past a day stays a number.
TEST(WorkbookReader, ADateAndTimeShownAsATimeReadsAsTheTimeItShows)
{
    QTemporaryDir folder;
    const QString xlsx = folder.filePath("heures.xlsx");
    writeFormattedColumn(xlsx, "hh:mm", {QDateTime(QDate(2006, 5, 2), QTime(14, 30)), QTime(8, 5)});
    const QString xls = folder.filePath("heures.xls");
    // Cell format 2 shows a duration ([h]:mm:ss).
    const QByteArray globals = globalsShowing("hh:mm") + Record(0x00E0, U16(0) + U16(46) + QByteArray(16, '\0'));
    const QByteArray cells = Number(0, 0, 38839.0 + (14.5 + 45.0 / 3600) / 24, 1) + Number(1, 0, (8 + 5.0 / 60) / 24, 1)
                             + Number(2, 0, 1.25, 2);
    ASSERT_TRUE(writeFile(xls, CompoundFile(WorkbookStream(globals, {{"Classe", cells}}))));
    for (const QString& path : {xlsx, xls}) {
        const WorkbookReader workbook = WorkbookReader::Open(path);
        EXPECT_EQ(workbook.cell(0, 1, 1), QVariant(QTime(14, 30))) << path.toStdString();
        EXPECT_EQ(workbook.cellText(0, 1, 1), "14:30") << path.toStdString();
        EXPECT_EQ(workbook.cellText(0, 2, 1), "08:05") << path.toStdString();
    }
    EXPECT_EQ(WorkbookReader::Open(xls).cell(0, 3, 1), QVariant(1.25));
}
