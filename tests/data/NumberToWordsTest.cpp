/*
 * Checks the French and English converters that spell out numbers and amounts, and the helper that
 * splits an amount into its whole part and centimes. Most tests set the output string beforehand,
 * to "junk" or to -1, and then compare the whole result. A passing test therefore shows the
 * converter wrote every part of the value. The French whole-number results start with a space and
 * the amount results join their parts with " et ", which gives the double spaces in the expected
 * centimes text. ConvertHundredsEN is the one helper shown adding to what the text already holds.
 */
#include "data/text/NumberToWords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An amount and the words written for it.
struct AmountWords {
    // A double, so that fractional amounts reach the centimes or decimals branch of each
    // converter.
    double amount;
    QString words;
};

// The English words of each amount, written over what the text held.
void expectEnglishWords(bool asCurrency, const std::vector<AmountWords>& cases)
{
    for (const AmountWords& c : cases) {
        // The expected text holds no trace of "junk", so NumberToWordsEN must replace the whole
        // string rather than add to it.
        QString words = QStringLiteral("junk");
        NumberToWordsEN(asCurrency, words, c.amount);
        EXPECT_EQ(words, c.words) << c.amount;
    }
}

// The cases follow the French rules: "et" in 21, 31 and 71, and a plural "S" on VINGTS and CENTS
// only when nothing follows (80 and 200, but 81, 201 and 80000). MILLE never takes the plural, and
// a negative starts with "Moins" with no space before it.
TEST(NumberToWords, FrenchWholeNumbersFollowTheFrenchRules)
{
    struct Case {
        // A long long, so that 3000000000 is not cut to 32 bits.
        long long number;
        QString words;
    };
    // Every result of a positive number starts with one space.
    const Case cases[] = {
        {0, QStringLiteral(" Zéro")},
        {1, " UN"},
        {10, " DIX"},
        {16, " SEIZE"},
        {17, " DIX SEPT"},
        {21, " VINGT et UN"},
        {31, " TRENTE et UN"},
        {70, " SOIXANTE DIX"},
        {71, " SOIXANTE et ONZE"},
        {77, " SOIXANTE DIX SEPT"},
        {80, " QUATRE-VINGTS"},
        {81, " QUATRE-VINGT UN"},
        {91, " QUATRE-VINGT ONZE"},
        {99, " QUATRE-VINGT DIX NEUF"},
        {100, " CENT"},
        {101, " CENT UN"},
        {180, " CENT QUATRE-VINGTS"},
        {200, " DEUX CENTS"},
        {201, " DEUX CENT UN"},
        {1000, " MILLE"},
        {1001, " MILLE UN"},
        {1080, " MILLE QUATRE-VINGTS"},
        {2500, " DEUX MILLE CINQ CENTS"},
        {21000, " VINGT et UN MILLE"},
        {80000, " QUATRE-VINGT MILLE"},
        {200000, " DEUX CENT MILLE"},
        {1000000, " UN MILLION"},
        {1001000, " UN MILLION MILLE"},
        {2000001, " DEUX MILLIONS UN"},
        {3500750, " TROIS MILLIONS CINQ CENT MILLE SEPT CENT CINQUANTE"},
        {1000000000, " UN MILLIARD"},
        // Beyond 32 bits: an amount above two billion is still written whole.
        {3000000000LL, " TROIS MILLIARDS"},
        {-5, "Moins CINQ"},
        {-80, "Moins QUATRE-VINGTS"},
    };
    for (const Case& c : cases) {
        QString words = QStringLiteral("junk");
        IntToWordsFR(c.number, words);
        EXPECT_EQ(words, c.words) << c.number;
    }
}

TEST(NumberToWords, FrenchAmountsNameFrancsAndCentimes)
{
    // Franc and Centime are singular for 0 and 1. The centimes come from the first two decimals
    // without rounding, so 1234.5678 gives CINQUANTE SIX, not SEPT.
    const AmountWords cases[] = {
        {0, QStringLiteral(" Zéro Franc CFA")},
        {1, " UN Franc CFA"},
        {2, " DEUX Francs CFA"},
        {25000, " VINGT CINQ MILLE Francs CFA"},
        {2.5, " DEUX Francs CFA et  CINQUANTE Centimes"},
        {3.01, " TROIS Francs CFA et  UN Centime"},
        {1234.5678, " MILLE DEUX CENT TRENTE QUATRE Francs CFA et  CINQUANTE SIX Centimes"},
        {0.99, QStringLiteral(" Zéro Franc CFA et  QUATRE-VINGT DIX NEUF Centimes")},
        {3000000000.5, " TROIS MILLIARDS Francs CFA et  CINQUANTE Centimes"},
    };
    for (const AmountWords& c : cases) {
        QString words;
        NumberToWordsFR(words, c.amount);
        EXPECT_EQ(words, c.words) << c.amount;
        // Checks that the overload that fills a string and the overload that returns one give the
        // same text.
        EXPECT_EQ(NumberToWordsFR(c.amount), c.words) << c.amount;
    }
}

TEST(NumberToWords, SplitAmountCutsTheDecimalsWithoutRounding)
{
    struct Case {
        double amount;
        long long intPart;
        long long cents;
    };
    // 0.999 gives 0 and 99 rather than rounding up to 1 and 0, and 1e15 keeps all of its digits.
    const Case cases[] = {
        {1234.5678, 1234, 56}, {2.5, 2, 50}, {3.01, 3, 1}, {7, 7, 0}, {0.999, 0, 99}, {1e15, 1000000000000000LL, 0},
    };
    for (const Case& c : cases) {
        long long intPart = -1;
        long long cents = -1;
        SplitAmount(c.amount, intPart, cents);
        EXPECT_EQ(intPart, c.intPart) << c.amount;
        EXPECT_EQ(cents, c.cents) << c.amount;
    }
}

TEST(NumberToWords, EnglishCurrencyAmounts)
{
    // Currency mode keeps "Franc CFA." singular for every amount and gives nothing for 0. A
    // fraction with no whole part, 0.5, names only the paise, and 12.345 cuts to thirty four. 1e18
    // gives "ERROR:". Groups are joined by commas, with "AND" only inside a hundred.
    expectEnglishWords(true, {
        {0, ""},
        {1, "ONE Franc CFA."},
        {21, "TWENTY ONE Franc CFA."},
        {71, "SEVENTY ONE Franc CFA."},
        {80, "EIGHTY Franc CFA."},
        {91, "NINETY ONE Franc CFA."},
        {100, "ONE HUNDRED Franc CFA."},
        {105, "ONE HUNDRED AND FIVE Franc CFA."},
        {200, "TWO HUNDRED Franc CFA."},
        {1000, "ONE THOUSAND Franc CFA."},
        {1500, "ONE THOUSAND, FIVE HUNDRED Franc CFA."},
        {1000000, "ONE MILLION Franc CFA."},
        {1000500, "ONE MILLION, FIVE HUNDRED Franc CFA."},
        {2000500, "TWO MILLION, FIVE HUNDRED Franc CFA."},
        {1012, "ONE THOUSAND, TWELVE Franc CFA."},
        {1500.5, "ONE THOUSAND, FIVE HUNDRED Franc CFA and fifty paise."},
        {3.05, "THREE Franc CFA and five paise."},
        {12.345, "TWELVE Franc CFA and thirty four paise."},
        {0.5, "fifty paise."},
        {-3, "minus THREE Franc CFA."},
        {1e18, "ERROR:"},
    });
}

TEST(NumberToWords, EnglishPlainNumbersSpellTheirDecimals)
{
    // Plain mode is lower case with a trailing space. It reads decimals digit by digit after
    // "decimal" and writes "negative" for a minus sign.
    expectEnglishWords(false, {
        {0, ""},
        {13, "thirteen "},
        {999, "nine hundred and ninety nine "},
        {2000, "two thousand "},
        {1.25, "one decimal two five "},
        {-7, "negative seven "},
    });
}

TEST(NumberToWords, ConvertHundredsAppendsToWhatIsThere)
{
    QString words = QStringLiteral("x ");
    ConvertHundredsEN("7", words);
    EXPECT_EQ(words, "x seven ");
    words.clear();
    // A leading zero in the hundreds place writes nothing, and "000" adds nothing at all.
    ConvertHundredsEN("010", words);
    EXPECT_EQ(words, "ten ");
    words.clear();
    ConvertHundredsEN("000", words);
    EXPECT_EQ(words, "");
}

} // namespace
