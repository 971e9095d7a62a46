/*
 * Decodes length-prefixed texts from record bytes, clipping every read to the data given so `at`
 * never passes data.size(). Texts before Excel 97 go through the code page; later ones carry a
 * flag byte choosing one or two bytes per character.
 */
#include "platform/workbook/BiffText.h"

#include <QtEndian>

namespace {

constexpr quint8 TwoBytesPerCharacter = 0x01;
constexpr quint8 HasPhonetics = 0x04;
constexpr quint8 HasRuns = 0x08;

} // namespace

BiffText::BiffText(bool unicode, int codePage) : m_unicode(unicode), m_codePage(codePage) {}

QString BiffText::fromCodePage(QByteArrayView bytes) const
{
    return m_codePage.text(bytes);
}

QString BiffText::read(QByteArrayView data, qsizetype& at, int lengthBytes) const
{
    // With too few bytes left for the length, `at` jumps to the end so a caller's loop stops.
    if (at + lengthBytes > data.size()) {
        at = data.size();
        return {};
    }
    const qsizetype length = lengthBytes == 1 ? quint8(data[at]) : qFromLittleEndian<quint16>(data.data() + at);
    at += lengthBytes;
    if (!m_unicode) {
        const QByteArrayView bytes = data.sliced(at, qMin(length, data.size() - at));
        at += bytes.size();
        return fromCodePage(bytes);
    }
    if (at >= data.size())
        return {};
    const quint8 flags = quint8(data[at++]);
    // Formatting runs and phonetic guides stored with the text are not part of it.
    if (flags & HasRuns)
        at += 2;
    if (flags & HasPhonetics)
        at += 4;
    // Skipped run and phonetic counts may overshoot a short record; the clamp keeps the slices
    // below in range.
    at = qMin(at, data.size());
    if (flags & TwoBytesPerCharacter) {
        // Counts characters, not bytes: a length of 5 with 7 bytes left reads 3 characters.
        const qsizetype count = qMin(length, (data.size() - at) / 2);
        QString text(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(data.data() + at + 2 * i));
        at += 2 * count;
        return text;
    }
    const qsizetype count = qMin(length, data.size() - at);
    const QString text = QString::fromLatin1(data.sliced(at, count));
    at += count;
    return text;
}
