#pragma once

#include <QString>
#include <QStringList>

// The school structure's duplicate rule for names and codes: two texts are the
// same when they are equal once every blank (" ") is removed from both and
// they are compared as the server compares the tables' names and codes, under
// their collation utf8mb4_general_ci: case and accents ignored ("6 eme",
// "6ÈME" and "6ème" are the same, so are "è1" and "é1"). The server answers,
// so that a form refuses exactly what a unique key would, with its own message.
bool SameName(const QString& first, const QString& second);

// A name or code is missing when nothing but blanks was typed (spaces, tabs,
// line ends, non-breaking spaces, control characters): stored, it would show
// as an empty row. Every named record of the school is refused without one.
bool NameMissing(const QString& typed);

// Whether any of the stored texts is the same as the one typed, by the same
// rule, asked in one statement: a form checks a whole list at once rather than
// asking the server once per row.
bool AnySameName(const QStringList& stored, const QString& typed);

// Whether a login or a name holds a character that shows nothing, or moves
// the text about, in a list: a control or format character (zero-width
// spaces and joiners, direction marks and overrides), any other character
// the Unicode standard says to ignore when drawing (the combining grapheme
// joiner, the Hangul fillers, the variation selectors...), the braille blank,
// a line or paragraph separator, any blank but the plain space, and a
// character unassigned or for private use. Such a text would show as another
// account's, or as nothing.
bool HasInvisibleCharacter(const QString& text);

// Whether a text is made of combining marks alone (accents with no letter to
// sit on, blanks between them aside): it would show as a stray accent, or as
// nothing.
bool OnlyCombiningMarks(const QString& text);

// Either: a text that would not show as typed.
bool ShowsFalsely(const QString& text);

// Why a name or code typed would show as another one, or as nothing (an
// invisible character, or accents alone), in French, naming the characters
// in question; empty when it shows as typed. Every named record's save is
// refused with it at its door (GuardedWrite::Named).
QString FalseNameRefusal(const QString& text);
