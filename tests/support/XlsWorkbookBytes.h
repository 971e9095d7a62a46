#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstring>

// .xls workbooks made byte by byte: records of a workbook stream (Excel 97
// unless said otherwise) and the OLE2 compound file that holds them, so that
// a test can store exactly what it wants, whatever the file then declares.
namespace XlsBytes {

inline QByteArray U8(int value)
{
    return QByteArray(1, char(value));
}

inline QByteArray U16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

inline QByteArray U32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

inline QByteArray F64(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(bits, bytes.data());
    return bytes;
}

inline QByteArray Record(int type, const QByteArray& data)
{
    return U16(type) + U16(int(data.size())) + data;
}

// Characters one byte each (the first 256 of Unicode), or two.
inline QByteArray Characters(const QString& text, bool wide)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes += wide ? U16(c.unicode()) : U8(c.unicode());
    return bytes;
}

// A text with a one- or two-byte length, as names and cells store it.
inline QByteArray Text(const QString& text, int lengthBytes = 2, bool wide = false)
{
    return (lengthBytes == 1 ? U8(int(text.size())) : U16(int(text.size()))) + U8(wide ? 1 : 0)
           + Characters(text, wide);
}

inline QByteArray Cell(int row, int column, int cellFormat)
{
    return U16(row) + U16(column) + U16(cellFormat);
}

inline QByteArray Dimension(quint32 rows, int columns)
{
    return Record(0x0200, U32(0) + U32(rows) + U16(0) + U16(columns) + U16(0));
}

inline QByteArray Number(int row, int column, double value, int cellFormat = 0)
{
    return Record(0x0203, Cell(row, column, cellFormat) + F64(value));
}

inline QByteArray SharedTextCell(int row, int column, quint32 index)
{
    return Record(0x00FD, Cell(row, column, 0) + U32(index));
}

struct Sheet {
    QString name;
    QByteArray records;
    int kind = 0; // 0 a worksheet, 2 a chart
};

inline QByteArray Bof(int kind, int version = 0x0600)
{
    return Record(0x0809, U16(version) + U16(kind) + QByteArray(12, '\0'));
}

inline QByteArray Eof()
{
    return Record(0x000A, {});
}

// A workbook stream: the workbook's records (formats, shared texts...), the
// list of sheets with each one's place, then the sheets.
inline QByteArray WorkbookStream(const QByteArray& globals, const QList<Sheet>& sheets)
{
    QByteArray stream = Bof(0x0005) + globals;
    QList<qsizetype> places;
    for (const Sheet& sheet : sheets) {
        places.append(stream.size() + 4);
        stream += Record(0x0085, U32(0) + U8(0) + U8(sheet.kind) + Text(sheet.name, 1));
    }
    stream += Eof();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        qToLittleEndian<quint32>(quint32(stream.size()), stream.data() + places[i]);
        stream += Bof(0x0010) + sheets[i].records + Eof();
    }
    return stream;
}

// The compound file holding the stream under that name, in sectors of
// 512 bytes (sectorShift 9, version 3) or 4,096 (12, version 4): header,
// allocation table, directory, then the stream's own sectors.
inline QByteArray CompoundFile(QByteArray stream, const QString& name = QStringLiteral("Workbook"), int sectorShift = 9)
{
    const quint32 end = 0xFFFFFFFE;
    const quint32 free = 0xFFFFFFFF;
    const qsizetype sectorSize = qsizetype(1) << sectorShift;
    // At the mini-stream cutoff or past it, the stream lies in ordinary
    // sectors; the zeros after its records are read as nothing.
    if (stream.size() < 4096)
        stream += QByteArray(4096 - stream.size(), '\0');
    const qsizetype size = stream.size();
    stream += QByteArray((sectorSize - stream.size() % sectorSize) % sectorSize, '\0');
    const quint32 streamSectors = quint32(stream.size() / sectorSize);
    const quint32 entriesPerSector = quint32(sectorSize / 4);
    quint32 tableSectors = 1;
    while (tableSectors * entriesPerSector < streamSectors + 1 + tableSectors)
        ++tableSectors;
    QByteArray table;
    for (quint32 i = 0; i < tableSectors; ++i)
        table += U32(0xFFFFFFFD);
    table += U32(end); // the directory
    const quint32 first = tableSectors + 1;
    for (quint32 i = 0; i < streamSectors; ++i)
        table += U32(i + 1 < streamSectors ? first + i + 1 : end);
    while (table.size() < qsizetype(tableSectors) * sectorSize)
        table += U32(free);

    auto entry = [&](const QString& entryName, int type, quint32 child, quint32 start, quint32 bytes) {
        QByteArray raw = Characters(entryName, true);
        raw += QByteArray(64 - raw.size(), '\0');
        raw += U16(int(entryName.size() + 1) * 2) + U8(type) + U8(1) + U32(free) + U32(free) + U32(child);
        raw += QByteArray(0x74 - raw.size(), '\0');
        return raw + U32(start) + U32(bytes) + U32(0);
    };
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, end, 0) + entry(name, 2, free, first, quint32(size));
    directory += QByteArray(sectorSize - directory.size(), '\0');

    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    header += U16(0x3E) + U16(sectorShift == 12 ? 4 : 3) + U16(0xFFFE) + U16(sectorShift) + U16(6) + QByteArray(6, '\0');
    header += U32(0) + U32(tableSectors) + U32(tableSectors) + U32(0) + U32(4096) + U32(end) + U32(0) + U32(end)
              + U32(0);
    for (quint32 i = 0; i < 109; ++i)
        header += U32(i < tableSectors ? i : free);
    // The header fills the whole first sector.
    header += QByteArray(sectorSize - header.size(), '\0');
    return header + table + directory + stream;
}

} // namespace XlsBytes
