#pragma once

#include "support/XlsWorkbookBytes.h"

// .xls workbooks that cost a reader much for what they store, each under the
// size a workbook may have: what a file declares or repeats must not make
// reading it take more than a small multiple of its size, or more than a few
// seconds. Held in 4,096-byte sectors, whose header lists enough of them.
namespace HeavyWorkbooks {

using namespace XlsBytes;

// A number format of some 250 characters full of bracketed and quoted parts.
inline QByteArray LongNumberFormat(int id)
{
    QString code;
    while (code.size() < 240)
        code += QStringLiteral("[h]\"x\"#");
    return Record(0x041E, U16(id) + Text(code));
}

inline QByteArray CellFormats(int count, int numberFormat)
{
    const QByteArray format = Record(0x00E0, U16(0) + U16(numberFormat));
    QByteArray records;
    records.reserve(format.size() * count);
    for (int i = 0; i < count; ++i)
        records += format;
    return records;
}

// Many cell formats all naming one long number format, and cells using them.
inline QByteArray ManyCellFormats(int formats)
{
    QByteArray cells;
    for (int row = 0; row < 100; ++row)
        cells += Number(row, 0, 40000 + row, formats - 1 - row);
    return XlsBytes::CompoundFile(WorkbookStream(LongNumberFormat(164) + CellFormats(formats, 164), {{"Classe", cells}}),
                        QStringLiteral("Workbook"), 12);
}

// Many cell formats and many empty sheets: each sheet read must not analyse
// the formats again.
inline QByteArray ManyEmptySheets(int formats, int sheets)
{
    QList<Sheet> list;
    list.reserve(sheets);
    for (int i = 0; i < sheets; ++i)
        list.append({QStringLiteral("F%1").arg(i + 1), {}});
    return XlsBytes::CompoundFile(WorkbookStream(LongNumberFormat(164) + CellFormats(formats, 164), list),
                        QStringLiteral("Workbook"), 12);
}

// Rows of numbers packed six bytes a cell, `columns` to a record.
inline QByteArray ManyPackedCells(int rows, int columns)
{
    QByteArray cells;
    for (int row = 0; row < rows; ++row) {
        QByteArray data = U16(row) + U16(0);
        for (int column = 0; column < columns; ++column)
            data += U16(0) + U32((quint32(row + column) << 2) | 2);
        cells += Record(0x00BD, data + U16(columns - 1));
    }
    return XlsBytes::CompoundFile(WorkbookStream({}, {{"Classe", cells}}), QStringLiteral("Workbook"), 12);
}

// A shared-text table of `count` one-letter texts over as many records as
// it takes, and a few cells naming them.
inline QByteArray ManySharedTexts(int count)
{
    QByteArray table = U32(quint32(count)) + U32(quint32(count));
    QByteArray records;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        table += Text(QString(QChar(u'a' + i % 26)));
        if (table.size() >= 8200) {
            records += Record(first ? 0x00FC : 0x003C, table);
            table.clear();
            first = false;
        }
    }
    records += Record(first ? 0x00FC : 0x003C, table);
    QByteArray cells;
    for (int row = 0; row < 1000; ++row)
        cells += SharedTextCell(row, 0, quint32(row * (count / 1000)));
    return XlsBytes::CompoundFile(WorkbookStream(records, {{"Classe", cells}}), QStringLiteral("Workbook"), 12);
}

// A list of `sheets` worksheets without a cell, their names empty.
inline QByteArray ManySheetNames(int sheets)
{
    const QByteArray entry = Record(0x0085, U32(0) + U8(0) + U8(0) + U8(0) + U8(0));
    QByteArray stream = Bof(0x0005);
    stream.reserve(entry.size() * sheets + 64);
    for (int i = 0; i < sheets; ++i)
        stream += entry;
    return XlsBytes::CompoundFile(stream + Eof(), QStringLiteral("Workbook"), 12);
}

} // namespace HeavyWorkbooks
