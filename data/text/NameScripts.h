#pragma once

#include <QString>

// Which letters a name or a code may hold. A word that mixes Latin letters
// with Cyrillic or Greek ones (or those two together) is no person's or
// thing's name: it is a name typed or pasted to read as another ("АBENA",
// its first letter Cyrillic). A name wholly in one of those scripts, as a
// real person's may be, is taken.
class NameScripts {
public:
    // Why the text is refused, in French, naming the first letter of the
    // other script and its code (U+0410); empty when every word keeps to one.
    static QString MixedScriptRefusal(const QString& text);
    // Codes (of a language, a section, a level, a class, a matricule) are
    // compared and printed as they stand, and a receipt's language is told by
    // its code: only Latin letters, digits 0-9 and the other signs they took
    // already (blanks, dashes, slashes...). Why one is refused; empty when not.
    static QString CodeRefusal(const QString& code);
};
