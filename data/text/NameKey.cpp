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

// One character's key. A Latin letter, a digit or a sign is itself, its case
// and accents folded, as the collation compares it. A letter of another
// script is the Latin text it looks like, when the confusable data gives one
// for it in some case (the prototype of Cyrillic "в" is a small capital,
// that of "В" is "B"; that of Greek "Ι" is "l", of "ι" "i": its lower case is
// tried first, as the folded text is lower case); a letter that looks like
// no Latin one ("Ж") stays itself, folded. Composed as every stored text is.
// Kept once computed: a year's names use few characters, and the library's
// own call is costly next to a lookup.
QString characterKey(char32_t c)
{
    static QMutex mutex;
    static QHash<char32_t, QString> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(c);
    if (found != known.constEnd())
        return *found;
    const QString text = QString::fromUcs4(&c, 1);
    // The collation takes "ß" for one "s", where Unicode's folding gives "ss".
    QString key = c == U'\u00DF' || c == U'\u1E9E' ? QStringLiteral("s") : folded(text);
    const QChar::Script script = QChar::script(c);
    const bool ownScript = script == QChar::Script_Latin || script == QChar::Script_Common
                           || script == QChar::Script_Inherited;
    if (!ownScript) {
        for (const QString& variant : {key, text, text.toUpper()}) {
            const QString lookAlike = folded(skeleton(variant));
            if (latinOnly(lookAlike)) {
                key = lookAlike;
                break;
            }
        }
    }
    key = key.normalized(QString::NormalizationForm_C);
    known.insert(c, key);
    return key;
}

} // namespace

QString NameKey::Of(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c != U' ')
            key += characterKey(c);
    }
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
