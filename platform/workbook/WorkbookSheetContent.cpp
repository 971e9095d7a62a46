#include "platform/workbook/WorkbookSheetContent.h"
#include "platform/workbook/SpreadsheetCellReference.h"

WorkbookSheetContent::WorkbookSheetContent(QString name) : m_name(std::move(name)) {}

void WorkbookSheetContent::setValue(int row, int column, const QVariant& value)
{
    if (!value.isValid() || value.isNull() || !SpreadsheetCellReference::IsInsideSheet(row, column))
        return;
    m_cells.insert(SpreadsheetCellReference::Key(row, column), value);
    m_usedRange = m_usedRange.extendedTo(row, column);
}

QVariant WorkbookSheetContent::value(int row, int column) const
{
    return m_cells.value(SpreadsheetCellReference::Key(row, column));
}
