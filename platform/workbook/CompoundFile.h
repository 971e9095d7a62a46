#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

// The streams of an OLE2 compound file (the container of an .xls workbook),
// read from its device sector by sector: the file is never held whole beside
// the stream taken from it. Every chain of sectors is followed within the
// file's own sectors, so what it hands out is never more than the file stores.
class CompoundFile {
public:
    // Raises AppError naming path when the device holds no whole compound
    // file. The device, open for reading, is read as long as this lives.
    CompoundFile(QIODevice& device, QString path);

    // The first stream of that name (ignoring case); empty when there is none.
    bool contains(const QString& name) const;
    QByteArray stream(const QString& name) const;

private:
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    [[noreturn]] void damaged(const QString& what) const;
    quint32 u32(qint64 at) const;
    qint64 sectorCount() const;
    QByteArray sector(quint32 number) const;
    // Appends the sectors from `first` on, `count` of them, read in one go
    // into the bytes themselves.
    void appendSectors(QByteArray& bytes, quint32 first, qint64 count) const;
    // The sectors of a chain of the allocation table, in order.
    QList<quint32> chain(const QList<quint32>& table, quint32 start, const QString& what) const;
    QByteArray chainBytes(quint32 start, qint64 size, const QString& what) const;
    QList<quint32> readTable(const QByteArray& bytes) const;
    void readAllocation();
    void readDirectory();
    const Entry* find(const QString& name) const;

    QIODevice& m_device;
    qint64 m_size = 0;
    QByteArray m_header;
    QString m_path;
    int m_sectorShift = 9;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QByteArray m_miniStream;
    QList<Entry> m_entries;
};
