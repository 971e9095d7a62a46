#pragma once

#include <QString>

// The key two names are compared by, as a reader sees them: "ABENA Marie",
// "abéna marie", "ABE\u0301NA Marie" (accent typed as a separate mark),
// "АBENA Marie" (its first letter Cyrillic), "ＡBENA Marie" (fullwidth) and
// "𝖠BENA Marie" (a mathematical letter) all read the same, so they have one
// key. What it folds:
// - blanks (" ") are left out; case and accents are folded;
// - plain ASCII letters, digits and signs are compared as the tables'
//   collation compares them ("m" is not "rn", "0" not "O", "l" not "I");
// - every other character is taken in its compatibility form (NFKC: "Ａ",
//   "𝖠", the roman numeral "Ⅰ" and the ligature "ﬁ" are "A", "A", "I" and
//   "fi"), then as its confusable prototype after the Unicode standard's
//   data (ICU's skeletons): a Cyrillic or Greek letter that looks Latin is
//   that letter, the typographic apostrophes "’" "ʼ" are "'", the hyphens
//   U+2010, U+2011, the en dash and the minus sign are "-", "ø" is "o" and
//   "æ" "ae" (so the key refuses a few pairs the collation tells apart).
// It takes for one name all that a reader takes for one, and all the
// tables' unique keys take for one but for characters beyond the first
// 65,536 (emoji), which the collation confuses with each other.
//
// The key is made character by character (each character's key is the same
// wherever it stands), which makes it cheap over a whole year of students and
// lets the server narrow the rows to compare (ForeignLettersPattern).
class NameKey {
public:
    static QString Of(const QString& text);
    // Whether two texts are one name by that key.
    static bool Same(const QString& first, const QString& second) { return Of(first) == Of(second); }

    // For the server's REGEXP, case-sensitive: the Latin letters and digits
    // that no text of the given key can hold ("[cdfg...]"), so that the rows
    // it matches can be set aside before their keys are compared; empty when
    // every one of them could stand in such a text.
    static QString ForeignLettersPattern(const QString& key);
};
