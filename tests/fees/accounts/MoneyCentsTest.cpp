#include "fees/accounts/MoneyCents.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QVariant>

namespace {

struct CentsCase {
    QVariant value;
    Cents cents;
};

// Decimals as the server writes them convert exactly; other texts and
// numbers go through the nearest whole cent.
TEST(MoneyCents, ColumnValuesGiveTheirCents)
{
    const CentsCase cases[] = {
        {QVariant(), 0},
        {QVariant(QMetaType::fromType<QString>()), 0},
        {QStringLiteral("12500.00"), 1250000},
        {QStringLiteral("12500"), 1250000},
        {QStringLiteral("12.5"), 1250},
        {QStringLiteral("0.07"), 7},
        {QStringLiteral("-3.07"), -307},
        {QStringLiteral(" \t7.10\r\n"), 710},
        {QByteArray("99.99"), 9999},
        {QStringLiteral("9999999999999.99"), 999999999999999},
        // Not as the server writes a decimal: read as a number.
        {QStringLiteral("12."), 1200},
        {QStringLiteral("1e3"), 100000},
        {QStringLiteral("0.125"), 13},
        {QStringLiteral("+5"), 500},
        {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("١٢"), 0},
        {1.25, 125},
        {0.1 + 0.2, 30},
        {12500, 1250000},
    };
    for (const CentsCase& c : cases)
        EXPECT_EQ(CentsOf(c.value), c.cents) << c.value.toString().toStdString();
}

} // namespace
