/*
 * Walks records laid out as a little-endian 2-byte type, a 2-byte size and that many bytes; each
 * data view points into m_stream, so the stream must outlive the records handed out.
 */
#include "platform/workbook/BiffRecords.h"

#include <QtEndian>

BiffRecords::BiffRecords(const QByteArray& stream, qsizetype from) : m_stream(stream), m_at(from) {}

bool BiffRecords::next(BiffRecord& record)
{
    if (m_at < 0 || m_at + 4 > m_stream.size())
        return false;
    const quint16 size = qFromLittleEndian<quint16>(m_stream.constData() + m_at + 2);
    // A record cut short ends the walk, and m_at stays where it was.
    if (m_at + 4 + size > m_stream.size())
        return false;
    record.type = qFromLittleEndian<quint16>(m_stream.constData() + m_at);
    record.data = QByteArrayView(m_stream.constData() + m_at + 4, size);
    m_at += 4 + size;
    return true;
}
