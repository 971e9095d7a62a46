/*
 * Parses, compares and prints rectangles of cells, reading and writing corners through
 * SpreadsheetCellReference and keeping a parsed range's first corner top-left.
 */
#include "platform/workbook/WorkbookRange.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetCellReference.h"

#include <QStringList>
#include <algorithm>

WorkbookRange WorkbookRange::Parse(const QString& text)
{
    const QStringList corners = text.trimmed().split(u':');
    WorkbookRange range;
    // A text with no colon gives one piece, read as both corners, so "B4" becomes B4:B4; three or
    // more pieces are refused.
    const bool parsed = corners.size() <= 2
        && SpreadsheetCellReference::Parse(corners.first(), range.firstRow, range.firstColumn)
        && SpreadsheetCellReference::Parse(corners.last(), range.lastRow, range.lastColumn);
    if (!parsed)
        throw AppError(QStringLiteral("Plage de cellules incorrecte : %1").arg(text));
    // Either corner may come first, as in a spreadsheet.
    return {std::min(range.firstRow, range.lastRow), std::min(range.firstColumn, range.lastColumn),
            std::max(range.firstRow, range.lastRow), std::max(range.firstColumn, range.lastColumn)};
}

bool WorkbookRange::contains(int row, int column) const
{
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
}

bool WorkbookRange::intersects(const WorkbookRange& other) const
{
    return !isEmpty() && !other.isEmpty() && firstRow <= other.lastRow && other.firstRow <= lastRow
        && firstColumn <= other.lastColumn && other.firstColumn <= lastColumn;
}

qint64 WorkbookRange::cellCount() const
{
    // Widened to qint64 before multiplying, since rows times columns of a large sheet can pass the
    // range of int.
    return isEmpty() ? 0 : qint64(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
}

WorkbookRange WorkbookRange::extendedTo(int row, int column) const
{
    // The default range holds no cell, so extending it gives just that cell rather than a
    // rectangle reaching back to row 0.
    if (isEmpty())
        return Cell(row, column);
    return {std::min(firstRow, row), std::min(firstColumn, column),
            std::max(lastRow, row), std::max(lastColumn, column)};
}

QString WorkbookRange::text() const
{
    if (isEmpty())
        return {};
    const QString first = SpreadsheetCellReference::Text(firstRow, firstColumn);
    if (cellCount() == 1)
        return first;
    return first + u':' + SpreadsheetCellReference::Text(lastRow, lastColumn);
}
