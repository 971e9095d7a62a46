#include "platform/workbook/BiffText.h"

#include <QtEndian>

#include <iconv.h>

namespace {

constexpr quint8 TwoBytesPerCharacter = 0x01;
constexpr quint8 HasPhonetics = 0x04;
constexpr quint8 HasRuns = 0x08;
constexpr int UnicodeCodePage = 1200;
constexpr int Utf8CodePage = 65001;
constexpr int MacRomanCodePage = 10000;

// The text of bytes in a Windows code page, through the C library's
// converters; Latin-1 when it knows none by that number.
QString windowsCodePageText(QByteArrayView bytes, int codePage)
{
    const QByteArray name = codePage == MacRomanCodePage ? QByteArrayLiteral("MACINTOSH")
                                                         : "CP" + QByteArray::number(codePage);
    const iconv_t converter = iconv_open("UTF-8", name.constData());
    if (converter == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray input = bytes.toByteArray();
    QByteArray output(input.size() * 4 + 4, Qt::Uninitialized);
    char* in = input.data();
    char* out = output.data();
    size_t inLeft = size_t(input.size());
    size_t outLeft = size_t(output.size());
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1)) {
        // A byte the code page leaves undefined is passed over.
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    output.truncate(out - output.data());
    return QString::fromUtf8(output);
}

} // namespace

BiffText::BiffText(bool unicode, int codePage) : m_unicode(unicode), m_codePage(codePage) {}

QString BiffText::fromCodePage(QByteArrayView bytes) const
{
    if (m_codePage == Utf8CodePage)
        return QString::fromUtf8(bytes);
    if (m_codePage == UnicodeCodePage || m_codePage == 0)
        return QString::fromLatin1(bytes);
    return windowsCodePageText(bytes, m_codePage);
}

QString BiffText::read(QByteArrayView data, qsizetype& at, int lengthBytes) const
{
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
    at = qMin(at, data.size());
    if (flags & TwoBytesPerCharacter) {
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
