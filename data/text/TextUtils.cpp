#include "data/text/TextUtils.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString alphanumeric = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

} // namespace

QString RandomString(const QString& alphabet, int minLen, int maxLen)
{
    // One generator seeded once by the system: reseeding from the clock on
    // every call would repeat the same text for calls within one tick.
    return RandomString(alphabet, minLen, maxLen, *QRandomGenerator::global());
}

QString RandomString(const QString& alphabet, int minLen, int maxLen, QRandomGenerator& random)
{
    const QString& letters = alphabet.trimmed().isEmpty() ? alphanumeric : alphabet;
    int length = 1;
    if (minLen >= 0 && maxLen >= 0)
        length = maxLen > minLen ? minLen + int(random.bounded(maxLen - minLen + 1)) : minLen;
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(letters.at(int(random.bounded(int(letters.size())))));
    return text;
}

QString PadLeft(const QString& s, QChar ch, int len)
{
    return s.rightJustified(len, ch, false);
}

QString SubString(const QString& s, int from, int to)
{
    const int first = std::max(from, 1);
    const int last = std::min(to, int(s.size()));
    if (last < first)
        return QString();
    return s.mid(first - 1, last - first + 1);
}
