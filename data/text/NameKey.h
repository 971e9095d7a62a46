#pragma once

#include <QString>

// The key two names are compared by, as a reader sees them: "ABENA Marie",
// "abéna marie", "ABE\u0301NA Marie" (accent typed as a separate mark) and
// "АBENA Marie" (its first letter Cyrillic) all read the same, so they have
// one key. Blanks (" ") are left out, case and accents are folded (as the
// tables' collation folds them), and a letter of another script that looks
// Latin is taken as the Latin letter it looks like, after the confusable-
// letter data of the Unicode standard (ICU's skeletons). Latin letters are
// compared as the collation compares them ("m" is not "rn", "0" not "O").
//
// The key is made letter by letter (each character's key is the same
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
