#include "platform/workbook/BiffSharedStrings.h"

#include <QtEndian>

namespace {

constexpr quint8 WideCharacters = 0x01;
constexpr quint8 PhoneticsFollow = 0x04;
constexpr quint8 RunsFollow = 0x08;

// Reads across the table's records as one run of bytes, except for the
// characters of a text: a record continuing a text starts with a flag byte
// of its own saying how wide its characters are.
class SharedStringCursor {
public:
    explicit SharedStringCursor(const QList<QByteArrayView>& records) : m_records(records) {}

    bool atEnd()
    {
        settle();
        return m_record >= m_records.size();
    }

    bool number(int bytes, quint32& value)
    {
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            if (atEnd())
                return false;
            value |= quint32(quint8(m_records[m_record][m_at++])) << (8 * i);
        }
        return true;
    }

    void skip(quint64 count)
    {
        while (count > 0 && !atEnd()) {
            const qsizetype step = qsizetype(qMin<quint64>(count, quint64(m_records[m_record].size() - m_at)));
            m_at += step;
            count -= quint64(step);
        }
    }

    QString characters(qsizetype count, bool wide)
    {
        QString text;
        while (count > 0 && m_record < m_records.size()) {
            const qsizetype width = wide ? 2 : 1;
            if (m_records[m_record].size() - m_at < width) {
                // The text goes on in the next record, after its flag byte.
                m_at = 0;
                ++m_record;
                if (m_record >= m_records.size() || m_records[m_record].isEmpty())
                    break;
                wide = quint8(m_records[m_record][m_at++]) & WideCharacters;
                continue;
            }
            const QByteArrayView here = m_records[m_record];
            const qsizetype taken = qMin(count, (here.size() - m_at) / width);
            if (wide) {
                for (qsizetype i = 0; i < taken; ++i)
                    text += QChar(qFromLittleEndian<quint16>(here.data() + m_at + 2 * i));
            } else {
                text += QString::fromLatin1(here.sliced(m_at, taken));
            }
            m_at += taken * width;
            count -= taken;
        }
        return text;
    }

private:
    void settle()
    {
        while (m_record < m_records.size() && m_at >= m_records[m_record].size()) {
            ++m_record;
            m_at = 0;
        }
    }

    const QList<QByteArrayView>& m_records;
    qsizetype m_record = 0;
    qsizetype m_at = 0;
};

} // namespace

QStringList BiffSharedStrings::Read(const QList<QByteArrayView>& records)
{
    SharedStringCursor cursor(records);
    quint32 total = 0;
    quint32 announced = 0;
    if (!cursor.number(4, total) || !cursor.number(4, announced))
        return {};
    QStringList texts;
    // Each text stores at least its length and flag byte: the loop ends
    // with the records, whatever the count announced.
    while (quint32(texts.size()) < announced && !cursor.atEnd()) {
        quint32 length = 0;
        quint32 flags = 0;
        quint32 runs = 0;
        quint32 phonetics = 0;
        if (!cursor.number(2, length) || !cursor.number(1, flags))
            break;
        if ((flags & RunsFollow) && !cursor.number(2, runs))
            break;
        if ((flags & PhoneticsFollow) && !cursor.number(4, phonetics))
            break;
        texts.append(cursor.characters(qsizetype(length), flags & WideCharacters));
        cursor.skip(4 * quint64(runs) + phonetics);
    }
    return texts;
}
