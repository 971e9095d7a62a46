/*
 * Stores a read sheet's cells in a hash by cell key and widens the used range with each value
 * kept. firstRowHolding scans the stored cells rather than the rows.
 */
#include "platform/workbook/WorkbookSheetContent.h"
#include "platform/workbook/SpreadsheetCellReference.h"

WorkbookSheetContent::WorkbookSheetContent(QString name) : m_name(std::move(name)) {}

void WorkbookSheetContent::setValue(int row, int column, const QVariant& value)
{
    // A cell outside the sheet is dropped silently, not raised.
    if (!value.isValid() || value.isNull() || !SpreadsheetCellReference::IsInsideSheet(row, column))
        return;
    m_cells.insert(SpreadsheetCellReference::Key(row, column), value);
    m_usedRange = m_usedRange.extendedTo(row, column);
}

QVariant WorkbookSheetContent::value(int row, int column) const
{
    return m_cells.value(SpreadsheetCellReference::Key(row, column));
}

int WorkbookSheetContent::firstRowHolding(int row, int lastColumn, const std::function<bool(const QVariant&)>& holds) const
{
    int first = 0;
    for (auto cell = m_cells.cbegin(); cell != m_cells.cend(); ++cell) {
        const int at = SpreadsheetCellReference::RowOfKey(cell.key());
        // holds runs only for a cell above the best row found so far; the smallest matching row
        // wins, whatever order the hash yields.
        if (at >= row && (first == 0 || at < first) && SpreadsheetCellReference::ColumnOfKey(cell.key()) <= lastColumn
            && holds(cell.value()))
            first = at;
    }
    return first;
}
