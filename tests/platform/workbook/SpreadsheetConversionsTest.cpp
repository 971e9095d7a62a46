/*
 * Checks the conversion helpers against fixed tables: A1 addresses to 1-based row and column and
 * back, dates and times to day serials and back, and values to their display text. Where a helper
 * converts both ways, each case runs through both directions.
 */
#include "platform/workbook/SpreadsheetCellReference.h"
#include "platform/workbook/SpreadsheetDateSerial.h"
#include "platform/workbook/SpreadsheetDisplayText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

TEST(SpreadsheetCellReference, ReadsAndWritesA1Addresses)
{
    struct Case {
        const char* text;
        bool valid;
        int row, column;
    };
    // XFE1 and A1048577 lie one past the last column (16384) and the last row (1048576); A0 lies
    // below the first row.
    const Case cases[] = {
        {"A1", true, 1, 1},       {"$AB$12", true, 12, 28}, {"xfd1048576", true, 1048576, 16384},
        {"Z9", true, 9, 26},      {"XFE1", false, 0, 0},    {"A0", false, 0, 0},
        {"A1048577", false, 0, 0}, {"1A", false, 0, 0},     {"A", false, 0, 0},
        {"", false, 0, 0},        {"A1B", false, 0, 0},     {"É1", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Seeded with -1 so that a Parse reporting success without setting either output fails the
        // checks below.
        int row = -1, column = -1;
        EXPECT_EQ(SpreadsheetCellReference::Parse(QString::fromUtf8(c.text), row, column), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
            // Text gives the canonical form, without $ and in capitals.
            EXPECT_EQ(SpreadsheetCellReference::Text(row, column), QString(c.text).remove('$').toUpper());
        }
    }
    // Columns count in base 26 with no zero digit: 27 = 1×26 + 1 is AA, 702 = 26×26 + 26 is ZZ,
    // and 703 needs a third letter.
    EXPECT_EQ(SpreadsheetCellReference::ColumnName(27), "AA");
    EXPECT_EQ(SpreadsheetCellReference::ColumnName(702), "ZZ");
    EXPECT_EQ(SpreadsheetCellReference::ColumnName(703), "AAA");
}

TEST(SpreadsheetDateSerial, CountsDaysLikeASpreadsheet)
{
    struct Case {
        QDate date;
        double serial;
    };
    // Around the phantom 29/02/1900 (serial 60) the count is one day off the calendar.
    const Case cases[] = {
        {QDate(1900, 1, 1), 1}, {QDate(1900, 2, 28), 59}, {QDate(1900, 3, 1), 61},
        {QDate(2008, 3, 5), 39512}, {QDate(2007, 11, 30), 39416}, {QDate(9999, 12, 31), 2958465},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpreadsheetDateSerial::FromDate(c.date), c.serial) << c.date.toString().toStdString();
        EXPECT_EQ(SpreadsheetDateSerial::ToDateTime(c.serial).date(), c.date) << c.serial;
    }
    // A day before serial 1 has no serial at all, so FromDate gives nullopt.
    EXPECT_EQ(SpreadsheetDateSerial::FromDate(QDate(1899, 12, 31)), std::nullopt);
    // Serial 60 is the phantom day; it reads back as 28/02/1900, the day before serial 61.
    EXPECT_EQ(SpreadsheetDateSerial::ToDateTime(60).date(), QDate(1900, 2, 28));
    // The second argument picks the 1904 system, whose serial 0 is 1 January 1904.
    EXPECT_EQ(SpreadsheetDateSerial::ToDateTime(0, true).date(), QDate(1904, 1, 1));
    EXPECT_EQ(SpreadsheetDateSerial::ToDateTime(39512.75), QDateTime(QDate(2008, 3, 5), QTime(18, 0)));
    // A serial a hair below midnight is rounded to the millisecond, not to the previous day.
    EXPECT_EQ(SpreadsheetDateSerial::ToDateTime(39512.99999999999), QDateTime(QDate(2008, 3, 6), QTime(0, 0)));
    EXPECT_EQ(SpreadsheetDateSerial::FromTime(QTime(12, 0)), 0.5);
}

TEST(SpreadsheetDisplayText, ShowsValuesWithFixedSeparators)
{
    EXPECT_EQ(SpreadsheetDisplayText::Text(QVariant()), "");
    EXPECT_EQ(SpreadsheetDisplayText::Text(677123456.0), "677123456");
    EXPECT_EQ(SpreadsheetDisplayText::Text(-12.0), "-12");
    EXPECT_EQ(SpreadsheetDisplayText::Text(15000.5), "15000.5");
    // The sum is 0.30000000000000004 as a double; the text rounds that tail away.
    EXPECT_EQ(SpreadsheetDisplayText::Text(0.1 + 0.2), "0.3");
    EXPECT_EQ(SpreadsheetDisplayText::Text(1e20), "1e+20");
    EXPECT_EQ(SpreadsheetDisplayText::Text(QDate(2008, 3, 5)), "05/03/2008");
    EXPECT_EQ(SpreadsheetDisplayText::Text(QDateTime(QDate(2012, 1, 9), QTime(7, 5, 3))), "09/01/2012 07:05:03");
    // Seconds show only when they are not zero.
    EXPECT_EQ(SpreadsheetDisplayText::Text(QTime(18, 0)), "18:00");
    EXPECT_EQ(SpreadsheetDisplayText::Text(QTime(18, 0, 5)), "18:00:05");
    EXPECT_EQ(SpreadsheetDisplayText::Text(true), "VRAI");
    EXPECT_EQ(SpreadsheetDisplayText::Text(qlonglong(42)), "42");
}

} // namespace
