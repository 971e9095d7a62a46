#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The duplicate rule for names and codes: two texts are the same when they
// read the same (NameKey): every blank (" ") removed, case and accents
// ignored ("6 eme", "6ÈME" and "6ème" are the same, so are "è1" and "é1"),
// an accent typed as a separate mark is the accent, and every character
// beyond plain ASCII is the plain text it reads as ("6Е" with a Cyrillic Е,
// "６E" fullwidth and "6E" are one; so are "N’DIAYE" and "N'DIAYE", "SALLE Ⅰ"
// and "SALLE I"). It refuses all that the tables' unique keys refuse but
// for emoji, and more: the form's message comes first, and the door decides
// again under the name's lock (GuardedWrite::Unique).
bool SameName(const QString& first, const QString& second);

// A name or code is missing when nothing but blanks was typed (spaces, tabs,
// line ends, non-breaking spaces, control characters): stored, it would show
// as an empty row. Every named record of the school is refused without one.
bool NameMissing(const QString& typed);

// Whether any of the stored texts is the same as the one typed, by the same
// rule: a form checks the list it read.
bool AnySameName(const QStringList& stored, const QString& typed);
// The same, over a column as read (texts, or NULL read as empty).
bool AnySameNameInColumn(const QVariantList& stored, const QString& typed);
// Whether `typed`, given to the record `key` among the rows read, reads as
// the text another row holds in `column`. Never when the record's own text
// reads as it already: twins an earlier version stored side by side stay
// editable (the door decides the same, GuardedWrite::Unique).
bool TakenByAnother(const SqlResult& rows, const QString& keyColumn, const QVariant& key, const QString& column,
                    const QString& typed);

// Whether a character is an accent or other mark that sits on the one before.
bool IsCombiningMark(char32_t c);

// Whether a login or a name holds a character that shows nothing, or moves
// the text about, in a list: a control or format character (zero-width
// spaces and joiners, direction marks and overrides), any other character
// the Unicode standard says to ignore when drawing (the combining grapheme
// joiner, the Hangul fillers, the variation selectors...), the braille blank,
// a line or paragraph separator, any blank but the plain space, a
// character unassigned or for private use, an unpaired surrogate (half of a
// character whose other half was lost), a noncharacter (U+FFFE, U+FDD0...)
// and the replacement character U+FFFD that a reader puts for broken text.
// Such a text would show as another account's, as nothing or as "?".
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

// Why a name or code may not be stored as typed: it would show falsely
// (FalseNameRefusal), or a word of it mixes scripts to read as another
// (NameScripts::MixedScriptRefusal); empty when it may. Every save of a
// name passes it at its door, and so do the first-run wizard and the
// establishment's identity.
QString NameRefusal(const QString& text);

// The same for a person's name (a student's, an account holder's), which
// also holds at least one letter: "0" or "12" is a cell or a field taken for
// another (a room or a class may be called "12"). A blank text is left to
// the form's own check of a missing name.
QString PersonNameRefusal(const QString& text);
