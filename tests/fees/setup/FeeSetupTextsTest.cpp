/*
 * Checks the three texts written for an amount in cents, and the reverse parse that yields cents
 * or nothing.
 */
#include "forms/FeeSetupTexts.h"

#include <gtest/gtest.h>

namespace {

// The three ways an amount is written: grid and print (thousands), entry
// (cents only when there are some), payment and journal (always two decimals).
TEST(FeeSetupTexts, AmountsAreWrittenWithFixedSeparatorsWhateverTheSign)
{
    struct Case {
        Cents cents;
        const char* grid;
        const char* entry;
        const char* payment;
    };
    // For example, 1250050 cents is "12 500,50" in the grid and "12500,50" elsewhere, while
    // 6000000 drops its zero cents only in the entry text.
    const Case cases[] = {
        {0, "0,00", "0", "0,00"},
        {5, "0,05", "0,05", "0,05"},
        {6000000, "60 000,00", "60000", "60000,00"},
        {1250050, "12 500,50", "12500,50", "12500,50"},
        {123456789012, "1 234 567 890,12", "1234567890,12", "1234567890,12"},
        {-150, "-1,50", "-1,50", "-1,50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeeAmountText(c.cents), QString::fromLatin1(c.grid)) << c.cents;
        EXPECT_EQ(AmountEntryText(c.cents), QString::fromLatin1(c.entry)) << c.cents;
        EXPECT_EQ(PaymentAmountText(c.cents), QString::fromLatin1(c.payment)) << c.cents;
    }
}

TEST(FeeSetupTexts, TypedAmountsBecomeCentsOrNothing)
{
    EXPECT_EQ(CentsFromText("60 000"), 6000000);
    EXPECT_EQ(CentsFromText("12500,5"), 1250050);
    EXPECT_EQ(CentsFromText("12500.05"), 1250005);
    // Refused: empty text, any sign, three decimals, letters, an exponent and a 17-digit value.
    for (const char* refused : {"", "-5", "+5", "1.234", "12a", "1e5", "10000000000000000"})
        EXPECT_FALSE(CentsFromText(QString::fromLatin1(refused)).has_value()) << refused;
}

} // namespace
