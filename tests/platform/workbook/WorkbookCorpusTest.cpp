#include "platform/workbook/WorkbookReader.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/workbooks/") + name;
}

// The rows of a CSV file as spreadsheet programs write it: fields between
// commas, a quoted field keeping its commas and doubled quotes.
QList<QStringList> csvRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(std::exchange(field, {}));
        } else if (c == u'\n') {
            row.append(std::exchange(field, {}));
            rows.append(std::exchange(row, {}));
        } else if (c != u'\r') {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows.append(row << field);
    return rows;
}

// What the program's export shows for the value our reader gives: the
// display text, except that a program shows a boolean as TRUE or as 1 by the
// cell's format, and one writes dates year first.
bool shownAs(const WorkbookReader& workbook, int row, int column, const QString& shown)
{
    const QVariant value = workbook.cell(0, row, column);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? shown == u"TRUE" || shown == u"1" : shown == u"FALSE" || shown == u"0";
    if (value.typeId() == QMetaType::QDate && shown.indexOf(u'/') == 4)
        return shown == value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return workbook.cellText(0, row, column) == shown;
}

} // namespace

// Workbooks saved by two spreadsheet programs, each beside the CSV the same
// program exports of it: texts given by formulas of every length (shared
// formulas among them), numbers, dates, booleans, errors, accented texts, in
// Excel 97, Excel 95 and .xlsx. What our reader gives is, cell for cell, what
// the program itself shows, and nothing beyond.
TEST(WorkbookCorpus, EachWorkbookReadsCellForCellAsItsProgramExportsIt)
{
    const QList<std::pair<QString, QString>> corpus{
        {"formulas-calc.xls", "formulas-calc.csv"},
        {"formulas-gnumeric.xls", "formulas-gnumeric.csv"},
        {"corpus-calc-biff8.xls", "corpus-calc-biff8.csv"},
        {"corpus-calc.xlsx", "corpus-calc-xlsx.csv"},
        {"corpus-gnumeric-biff8.xls", "corpus-gnumeric-biff8.csv"},
        {"corpus-gnumeric-biff5.xls", "corpus-gnumeric-biff5.csv"},
    };
    for (const auto& [book, csv] : corpus) {
        SCOPED_TRACE(book.toStdString());
        const QList<QStringList> rows = csvRows(fixture(csv));
        ASSERT_GE(rows.size(), 12);
        const WorkbookReader workbook = WorkbookReader::Open(fixture(book));
        ASSERT_EQ(workbook.sheetCount(), 1);
        int cells = 0;
        for (int row = 1; row <= rows.size(); ++row) {
            const QStringList& fields = rows.at(row - 1);
            for (int column = 1; column <= fields.size(); ++column) {
                EXPECT_TRUE(shownAs(workbook, row, column, fields.at(column - 1)))
                    << "row " << row << " column " << column << ": read «"
                    << workbook.cellText(0, row, column).left(60).toStdString() << "», shown «"
                    << fields.at(column - 1).left(60).toStdString() << "»";
                ++cells;
            }
        }
        EXPECT_GE(cells, 12 * 13);
        EXPECT_LE(workbook.usedRange(0).lastRow, rows.size());
        EXPECT_LE(workbook.usedRange(0).lastColumn, rows.first().size());
    }
}
