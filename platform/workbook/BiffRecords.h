#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One record of an .xls workbook stream: its type and the bytes it stores.
struct BiffRecord {
    quint16 type = 0;
    QByteArrayView data;
};

// The records of an .xls workbook stream, one after the other from a place
// in it. A record cut short by the stream's end ends the walk.
class BiffRecords {
public:
    BiffRecords(const QByteArray& stream, qsizetype from);

    bool next(BiffRecord& record);
    // Where the next record starts.
    qsizetype position() const { return m_at; }

private:
    const QByteArray& m_stream;
    qsizetype m_at;
};
