#include "platform/workbook/BiffCodePage.h"

namespace {

constexpr int UnicodeCodePage = 1200;
constexpr int Utf8CodePage = 65001;
constexpr int AsciiCodePage = 367;
constexpr int MacRomanCodePage = 10000;
constexpr int MacRomanOnOldMacs = 0x8000;
constexpr int WindowsLatinOnOldMacs = 0x8001;

// The converter of a code page by its number, under the names it is known by.
QStringDecoder decoderOf(int number)
{
    if (number == AsciiCodePage)
        return QStringDecoder("US-ASCII");
    if (number == MacRomanOnOldMacs)
        number = MacRomanCodePage;
    else if (number == WindowsLatinOnOldMacs)
        number = 1252;
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        QStringDecoder decoder((QByteArray(prefix) + QByteArray::number(number)).constData());
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder();
}

} // namespace

BiffCodePage::BiffCodePage(int number)
    : m_decoder(number == Utf8CodePage                          ? QStringDecoder(QStringDecoder::Utf8)
                : number == UnicodeCodePage || number == 0      ? QStringDecoder(QStringDecoder::Latin1)
                                                                : decoderOf(number))
{
    if (!m_decoder.isValid())
        m_decoder = QStringDecoder(QStringDecoder::Latin1);
}

QString BiffCodePage::text(QByteArrayView bytes) const
{
    // Each text is whole: nothing carries over from the one before.
    m_decoder.resetState();
    return m_decoder.decode(bytes);
}
