/*
 * Reads a list of record bodies through one cursor, a record index and a byte offset into it, so
 * that numbers and skips cross from one record into the next as if their bytes were joined. Before
 * each byte is read, settle moves the cursor past records that are used up or empty. The
 * characters of a text cross a record boundary differently: they first consume the next record's
 * flag byte, which may switch between one-byte and two-byte characters.
 */
#include "platform/workbook/BiffContinuedRecords.h"

#include <QtEndian>

namespace {

constexpr quint8 WideCharacters = 0x01;
constexpr quint8 PhoneticsFollow = 0x04;
constexpr quint8 RunsFollow = 0x08;

} // namespace

bool BiffContinuedRecords::atEnd()
{
    settle();
    return m_record >= m_records.size();
}

bool BiffContinuedRecords::number(int bytes, quint32& value)
{
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        if (atEnd())
            return false;
        // Byte i fills bits 8i and up, so the bytes 0x34 then 0x12 give 0x1234.
        value |= quint32(quint8(m_records[m_record][m_at++])) << (8 * i);
    }
    return true;
}

void BiffContinuedRecords::skip(quint64 count)
{
    while (count > 0 && !atEnd()) {
        const qsizetype step = qsizetype(qMin<quint64>(count, quint64(m_records[m_record].size() - m_at)));
        m_at += step;
        count -= quint64(step);
    }
}

bool BiffContinuedRecords::text(QString& text)
{
    quint32 length = 0;
    quint32 flags = 0;
    quint32 runs = 0;
    quint32 phonetics = 0;
    if (!number(2, length) || !number(1, flags))
        return false;
    if ((flags & RunsFollow) && !number(2, runs))
        return false;
    if ((flags & PhoneticsFollow) && !number(4, phonetics))
        return false;
    text = characters(qsizetype(length), flags & WideCharacters);
    // Four bytes per formatting run, then the phonetic block, whose byte count was read as its
    // size.
    skip(4 * quint64(runs) + phonetics);
    return true;
}

QString BiffContinuedRecords::characters(qsizetype count, bool wide)
{
    QString text;
    while (count > 0 && m_record < m_records.size()) {
        const qsizetype width = wide ? 2 : 1;
        if (m_records[m_record].size() - m_at < width) {
            // The text goes on in the next record, after its flag byte.
            m_at = 0;
            ++m_record;
            // When no record follows, or the next one is empty, the text ends short and what was
            // read so far is returned.
            if (m_record >= m_records.size() || m_records[m_record].isEmpty())
                break;
            wide = quint8(m_records[m_record][m_at++]) & WideCharacters;
            continue;
        }
        const QByteArrayView here = m_records[m_record];
        // Only whole characters are taken: 7 bytes left of wide text give 3 characters, if the
        // count allows.
        const qsizetype taken = qMin(count, (here.size() - m_at) / width);
        if (wide) {
            const qsizetype start = text.size();
            text.resize(start + taken);
            for (qsizetype i = 0; i < taken; ++i)
                text[start + i] = QChar(qFromLittleEndian<quint16>(here.data() + m_at + 2 * i));
        } else {
            text += QString::fromLatin1(here.sliced(m_at, taken));
        }
        m_at += taken * width;
        count -= taken;
    }
    return text;
}

void BiffContinuedRecords::settle()
{
    while (m_record < m_records.size() && m_at >= m_records[m_record].size()) {
        ++m_record;
        m_at = 0;
    }
}
