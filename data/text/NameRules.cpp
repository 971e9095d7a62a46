/*
 * Decides whether a typed name or code may be stored, and compares names for duplicates through
 * NameKey. It finds characters that show nothing, texts of accents alone and person names with no
 * letter, and builds the French refusals. NameRefusal runs FalseNameRefusal before NameScripts'
 * mixed-script check, and PersonNameRefusal adds the letter check after both.
 */
#include "data/text/NameRules.h"
#include "data/text/NameKey.h"
#include "data/text/NameScripts.h"

#include <algorithm>

namespace {

// The characters the Unicode standard marks Default_Ignorable_Code_Point
// that are not format characters already (those are refused as a class),
// and the braille blank, which draws nothing either.
bool drawsNothing(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5)
           || (c >= 0x180B && c <= 0x180F) || c == 0x2800 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F)
           || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1D173 && c <= 0x1D17A)
           || (c >= 0xE0000 && c <= 0xE0FFF);
}

// The noncharacters (U+FDD0 to U+FDEF, and the last two of every plane),
// which no text exchanged may hold, and the replacement character, which a
// reader put where the text he read was broken (an unpaired surrogate).
bool noCharacter(char32_t c)
{
    // The mask test catches the last two code points of every plane, for example U+FFFE, U+FFFF,
    // U+1FFFE and U+1FFFF.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE || c == 0xFFFD;
}

bool invisible(char32_t c)
{
    // The explicit lists come first, because the switch returns false for every category it does
    // not name.
    if (drawsNothing(c) || noCharacter(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    // Every space separator but U+0020 counts, so a non-breaking space is refused while the plain
    // blank is allowed.
    case QChar::Separator_Space:
        return c != U' ';
    default:
        return false;
    }
}

// The text's code points, an unpaired surrogate kept as itself (where
// toUcs4() would give the replacement character).
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate is joined to the next unit only when that unit is a low surrogate. A
        // lone half of either kind is appended as its own 16-bit value, which invisible then
        // refuses by its surrogate category.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.append(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            points.append(c.unicode());
        }
    }
    return points;
}

// The text as a message shows it: each invisible character named by its
// code ("6E[U+200B]"), since quoted as such it would show nothing.
QString shownWithCodes(const QString& text)
{
    QString shown;
    for (const char32_t c : codePoints(text)) {
        // Each invisible code point is written as U+ with at least four upper-case hex digits. For
        // example, 0x200B gives "[U+200B]", so the message shows where the character sits.
        if (invisible(c))
            shown += QStringLiteral("[U+%1]").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

} // namespace

bool OnlyCombiningMarks(const QString& text)
{
    // mark becomes true only once a combining mark is seen. An empty or all-blank text therefore
    // returns false, and any other character returns false at once.
    bool mark = false;
    for (const uint c : text.toUcs4()) {
        if (IsCombiningMark(char32_t(c)))
            mark = true;
        else if (!QChar::isSpace(c))
            return false;
    }
    return mark;
}

bool ShowsFalsely(const QString& text)
{
    return HasInvisibleCharacter(text) || OnlyCombiningMarks(text);
}

QString FalseNameRefusal(const QString& text)
{
    // The invisible-character test runs first, so a text with both faults gets only that message.
    if (HasInvisibleCharacter(text))
        return QStringLiteral("« %1 » contient un caractère invisible ou de mise en forme (espace de largeur "
                              "nulle, espace insécable, trait d'union conditionnel, marque de sens d'écriture...) : "
                              "il s'afficherait comme un autre nom ou code. Rien n'a été enregistré ; retirez ce "
                              "caractère puis enregistrez de nouveau.")
            .arg(shownWithCodes(text));
    if (OnlyCombiningMarks(text))
        return QStringLiteral("Un nom ou code saisi n'est fait que d'accents, sans aucune lettre : il "
                              "s'afficherait comme vide. Rien n'a été enregistré ; saisissez-le en lettres puis "
                              "enregistrez de nouveau.");
    return {};
}

bool HasInvisibleCharacter(const QString& text)
{
    const QList<char32_t> points = codePoints(text);
    return std::any_of(points.cbegin(), points.cend(), [](char32_t c) { return invisible(c); });
}

QString NameRefusal(const QString& text)
{
    // Returns the first refusal found; the mixed-script check runs only on a text that shows as
    // typed.
    if (QString refusal = FalseNameRefusal(text); !refusal.isEmpty())
        return refusal;
    return NameScripts::MixedScriptRefusal(text);
}

QString PersonNameRefusal(const QString& text)
{
    if (QString refusal = NameRefusal(text); !refusal.isEmpty())
        return refusal;
    const QList<char32_t> points = codePoints(text);
    // A blank text, or one holding any letter, passes here. Only a non-blank text with no letter,
    // such as "12", is refused.
    const bool blank = NameMissing(text);
    if (blank || std::any_of(points.cbegin(), points.cend(), [](char32_t c) { return QChar::isLetter(c); }))
        return {};
    return QStringLiteral("« %1 » ne contient aucune lettre : ce n'est pas le nom d'une personne (une cellule de "
                          "formule, un chiffre tapé pour un autre champ ?). Rien n'a été enregistré ; saisissez "
                          "le nom en lettres puis enregistrez de nouveau.")
        .arg(text.trimmed());
}

bool NameMissing(const QString& typed)
{
    // Code units up to 32 count as blank whatever their category, so a tab, a line end or another
    // control character is blank too.
    for (QChar c : typed)
        if (c.unicode() > 32 && !c.isSpace())
            return false;
    return true;
}

bool SameName(const QString& first, const QString& second)
{
    return NameKey::Same(first, second);
}

bool AnySameName(const QStringList& stored, const QString& typed)
{
    const QString key = NameKey::Of(typed);
    // The typed key is computed once and compared with each stored key; an empty list gives false.
    return std::any_of(stored.cbegin(), stored.cend(), [&](const QString& text) { return NameKey::Of(text) == key; });
}

bool AnySameNameInColumn(const QVariantList& stored, const QString& typed)
{
    const QString key = NameKey::Of(typed);
    return std::any_of(stored.cbegin(), stored.cend(),
                       [&](const QVariant& text) { return NameKey::Of(text.toString()) == key; });
}

bool TakenByAnother(const SqlResult& rows, const QString& keyColumn, const QVariant& key, const QString& column,
                    const QString& typed)
{
    const QString wanted = NameKey::Of(typed);
    // A row is the record's own when key is not null and the row's keyColumn reads as key's
    // string. With a null key no row is its own, so any match counts.
    const auto own = [&](int row) { return !key.isNull() && rows.value(row, keyColumn).toString() == key.toString(); };
    // First pass: if the record's own text already reads as typed, nothing is taken, even when
    // another row shares that key.
    for (int row = 0; row < rows.size(); ++row) {
        if (own(row) && NameKey::Of(rows.text(row, column)) == wanted)
            return false;
    }
    // Second pass: any other row reading as typed takes the name. Own "6EME", another row "6ème",
    // typed "6 eme" still gives false through the first pass.
    for (int row = 0; row < rows.size(); ++row) {
        if (!own(row) && NameKey::Of(rows.text(row, column)) == wanted)
            return true;
    }
    return false;
}

bool IsCombiningMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // The category alone decides, whatever character comes before the mark.
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}
