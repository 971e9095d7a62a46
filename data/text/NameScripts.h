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
    // Codes (of a language, a section, a level, a class, a matricule) and
    // logins are compared and printed as they stand, and a receipt's language
    // is told by its code ("EN"): only Latin letters (accented ones
    // included), digits 0-9, the blank and the keyboard's signs (dashes,
    // slashes, apostrophes...). A character that is another form of one of
    // them (fullwidth "Ｅ", mathematical "𝖺", the roman numeral "Ⅰ", the
    // ligature "ﬁ") or a sign that reads as one (the hyphens U+2010, U+2011,
    // the minus sign, "’") is refused, never stored in its place: a code is
    // typed again at the keyboard. Why one is refused; empty when not.
    static QString CodeRefusal(const QString& code);
    // A code or login as a list shows it: each character it could not hold
    // today followed by its code ("ａ[U+FF41]dmin"), so that an account an
    // earlier version stored under a look-alike login is never taken for
    // another ("admin").
    static QString ShownCode(const QString& code);
};
