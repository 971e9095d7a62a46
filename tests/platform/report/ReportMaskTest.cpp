/*
 * Checks ReportMask::Format against tables of value, mask and expected text, each table run
 * through expectAll so that a failing case names its value and mask. Numbers come out with a blank
 * between thousands and a comma before decimals, and are rounded half away from zero. A mask may
 * hold up to three sections, for positive, negative and zero values. Dates, times and date-like
 * text follow the day, month, year and time letters of the mask.
 */
#include "platform/report/ReportMask.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    QVariant value;
    QString mask;
    QString expected;
};

// Checks every case even after one fails, since EXPECT_EQ does not stop the loop.
void expectAll(const std::vector<MaskCase>& cases)
{
    for (const MaskCase& c : cases) {
        EXPECT_EQ(ReportMask::Format(c.value, c.mask), c.expected)
            << c.value.toString().toStdString() << " with " << c.mask.toStdString();
    }
}

TEST(ReportMaskTest, NumbersAreWrittenTheFrenchWayWhateverTheMachineLocale)
{
    // An English default locale would give "1,234,567.89"; the expected texts show that the mask
    // ignores it. The C locale is put back at the end so the later tests run under it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    expectAll({
        {1234567.891, "#,##0.00", "1 234 567,89"},
        {125000, "#,0.00", "125 000,00"},
        {125000, "#,##0.00 F CFA", "125 000,00 F CFA"},
        {125000, "#,0.00\"F CFA\"", "125 000,00F CFA"},
        {0, "#,##0.00", "0,00"},
        {-1234.5, "#,##0.00", "-1 234,50"},
        {999.995, "#,##0.00", "1 000,00"},
        {1500, "#,##0", "1 500"},
        {12, "#,##0", "12"},
        {QStringLiteral("125000.50"), "#,##0.00", "125 000,50"},  // DECIMAL read as text
        {5.25, "00.00", "05,25"},
        {33.3333333, "00.00", "33,33"},
        {100, "00.00", "100,00"},
    });
    QLocale::setDefault(QLocale::c());
}

TEST(ReportMaskTest, RoundingIsHalfAwayFromZeroOnTheWrittenValue)
{
    expectAll({
        {2.675, "0.00", "2,68"},      // 2.67499999... in binary
        {-2.675, "0.00", "-2,68"},
        {0.125, "0.00", "0,13"},
        {-0.004, "0.00", "0,00"},    // no "-0,00"
        {1.5, "0", "2"},
        {0.0, "#", ""},
        {1.20, "0.##", "1,2"},
        {1.0, "0.##", "1"},
    });
}

TEST(ReportMaskTest, SectionsAndOtherSeparators)
{
    expectAll({
        {-5, "#,##0.00;(#,##0.00);néant", "(5,00)"},
        {0, "#,##0.00;(#,##0.00);néant", "néant"},
        {7, "#,##0.00;(#,##0.00);néant", "7,00"},
        {QVariant(), "#,##0.00", ""},
        {QStringLiteral("abc"), "#,##0.00", "abc"},
    });
    // Passing the separators explicitly replaces the blank and the comma with ',' and '.'.
    EXPECT_EQ(ReportMask::Format(1234567.5, "#,##0.00", QLatin1Char(','), QLatin1Char('.')), "1,234,567.50");
}

TEST(ReportMaskTest, DatesAndTimes)
{
    const QDateTime moment(QDate(2019, 3, 14), QTime(10, 5, 9));
    expectAll({
        {QDate(2004, 3, 5), "dd/mm/yyyy", "05/03/2004"},
        {QDate(2004, 3, 5), "dd/MM/yyyy", "05/03/2004"},
        {QDate(2004, 3, 5), "d/m/yy", "5/3/04"},
        {moment, "dd/mm/yyyy hh:nn", "14/03/2019 10:05"},
        {moment, "hh:mm", "10:05"},                // minutes after the hour
        {moment, "hh:mm:ss", "10:05:09"},
        {moment, "yyyymmddhhnnsszzz", "20190314100509000"},
        {moment, "dd mmmm yyyy", "14 mars 2019"},
        {QTime(23, 59), "hh:nn", "23:59"},
        {QStringLiteral("2004-03-05"), "dd/mm/yyyy", "05/03/2004"},  // date read as text
        {QStringLiteral("2004/03/05"), "dd/mm/yyyy", "05/03/2004"},
        {QDate(2004, 3, 5), "", "05/03/2004"},
        {QDate(2004, 3, 5), "'Le 'dd/mm/yyyy", "Le 05/03/2004"},
    });
}

} // namespace
