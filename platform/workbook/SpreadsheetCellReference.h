#pragma once

#include <QString>
#include <QStringView>

// Cell addresses in "A1" notation. Rows and columns are counted from 1, as a
// spreadsheet user counts them.
class SpreadsheetCellReference {
public:
    static constexpr int MaximumRow = 1048576;
    static constexpr int MaximumColumn = 16384;

    // 1 -> "A", 27 -> "AA"; empty outside 1..MaximumColumn.
    static QString ColumnName(int column);
    // "A" -> 1, "aa" -> 27; 0 for anything that is not a column of a sheet.
    static int ColumnNumber(QStringView letters);
    // (12, 28) -> "AB12".
    static QString Text(int row, int column);
    // Reads "AB12" (or "$AB$12"); false, leaving row and column alone, for
    // anything else or a cell outside a sheet.
    static bool Parse(QStringView text, int& row, int& column);

    static bool IsInsideSheet(int row, int column);
    // One number per cell, ordered row by row then column by column.
    static quint64 Key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    static int RowOfKey(quint64 key) { return int(key >> 32); }
    static int ColumnOfKey(quint64 key) { return int(key & 0xffffffffu); }
};
