#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads a record and the CONTINUE records after it as one run of bytes,
// except for the characters of a text: a record continuing a text starts
// with a flag byte of its own saying how wide its characters are. A long
// shared-text table and a formula's long text result are stored so.
class BiffContinuedRecords {
public:
    explicit BiffContinuedRecords(const QList<QByteArrayView>& records) : m_records(records) {}

    bool atEnd();
    // A little-endian number of 1 to 4 bytes; false when the records end first.
    bool number(int bytes, quint32& value);
    void skip(quint64 count);
    // An Excel 97 text: its length, flag byte, characters, and the formatting
    // runs and phonetic guide stored after them (passed over). Nothing when
    // the records end before its flag byte.
    bool text(QString& text);

private:
    QString characters(qsizetype count, bool wide);
    void settle();

    const QList<QByteArrayView>& m_records;
    qsizetype m_record = 0;
    qsizetype m_at = 0;
};
