#include "data/text/NameKey.h"
#include "data/text/NameRules.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <unicode/uspoof.h>

#include <algorithm>
#include <iterator>

namespace {

// The text decomposed, its accents (combining marks) left out and its case
// folded: "É" and "E\u0301" both give "e".
QString folded(const QString& text)
{
    QString bare;
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (!IsCombiningMark(c))
            bare += QString::fromUcs4(&c, 1);
    }
    return bare.toCaseFolded();
}

// The confusable-letter data's prototype of a text ("Х" gives "X", "m"
// gives "rn"); the text itself when the data cannot be read, so that a
// missing library never merges two names.
QString skeleton(const QString& text)
{
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        return U_SUCCESS(status) ? opened : nullptr;
    }();
    if (!checker)
        return text;
    UChar out[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = uspoof_getSkeleton(checker, 0, reinterpret_cast<const UChar*>(text.utf16()),
                                            int32_t(text.size()), out, int32_t(std::size(out)), &status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar*>(out), size);
}

bool latinOnly(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString nonAsciiKey(char32_t c);

// The key of a character's compatibility form (NFKC): plain ASCII folded as
// the collation folds it (the blank left out), anything else taken through
// its confusable prototype.
QString compatibleKey(const QString& compatible)
{
    QString key;
    for (const char32_t d : compatible.toUcs4()) {
        if (d == U' ')
            continue;
        key += d < 0x80 ? QString(QChar(char16_t(d))).toCaseFolded() : nonAsciiKey(d);
    }
    return key;
}

// A character beyond plain ASCII, compatibility form taken already: its
// accents and case folded when that leaves plain ASCII ("É" is "e"); else
// the plain ASCII text it looks like, when the confusable data gives one for
// it in some case (the prototype of Cyrillic "в" is a small capital, that of
// "В" is "B"; of Greek "Ι" "l", of "ι" "i": its lower case is tried first, as
// the folded text is lower case; "’" is "'", "‐" and "−" are "-", "ø" is
// "o", "æ" is "ae"); else its prototype among the other look-alikes ("п" and
// Greek "π" are one), folded.
QString nonAsciiKey(char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    // The collation takes "ß" for one "s", where Unicode's folding gives "ss".
    if (c == U'\u00DF' || c == U'\u1E9E')
        return QStringLiteral("s");
    const QString bare = folded(text);
    if (latinOnly(bare))
        return bare;
    for (const QString& variant : {bare, text, text.toUpper()}) {
        const QString lookAlike = folded(skeleton(variant));
        if (latinOnly(lookAlike))
            return lookAlike;
    }
    return folded(skeleton(bare.isEmpty() ? text : bare));
}

// One character's key, each the same wherever it stands. Plain ASCII is
// itself, case folded, as the collation compares it ("m" is not "rn", "0"
// is not "O"); the blank is left out. Any other character is read through
// its compatibility form first (fullwidth "Ａ", mathematical "𝖠", roman
// numeral "Ⅰ", ligature "ﬁ" give "A", "A", "I", "fi"), then each of its
// characters beyond ASCII as its confusable prototype. A spacing accent
// ("´", "`"), whose compatibility form is an accent on a blank, which
// folds to nothing, is read as the sign it looks like ("'"). Composed as
// every stored text is. Kept once computed: a year's names use few
// characters, and the library's own call is costly next to a lookup.
QString characterKey(char32_t c)
{
    if (c < 0x80)
        return c == U' ' ? QString() : QString(QChar(char16_t(c))).toCaseFolded();
    static QMutex mutex;
    static QHash<char32_t, QString> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(c);
    if (found != known.constEnd())
        return *found;
    const QString text = QString::fromUcs4(&c, 1);
    QString key = compatibleKey(text.normalized(QString::NormalizationForm_KC));
    if (key.isEmpty() && !QChar::isSpace(c) && !IsCombiningMark(c))
        key = nonAsciiKey(c);
    key = key.normalized(QString::NormalizationForm_C);
    known.insert(c, key);
    return key;
}

} // namespace

QString NameKey::Of(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        key += characterKey(c);
    return key;
}

QString NameKey::ForeignLettersPattern(const QString& key)
{
    const QList<uint> held = key.toUcs4();
    const QSet<uint> letters(held.cbegin(), held.cend());
    QString foreign;
    for (char32_t c = U'0'; c <= U'z'; ++c) {
        if (!QChar::isLetterOrNumber(c) || c > 0x7F)
            continue;
        const QList<uint> own = characterKey(c).toUcs4();
        if (std::any_of(own.cbegin(), own.cend(), [&](uint k) { return !letters.contains(k); }))
            foreign += QChar(c);
    }
    return foreign.isEmpty() ? QString() : QStringLiteral("(?-i)[%1]").arg(foreign);
}
