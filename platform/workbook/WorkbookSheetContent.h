#pragma once

#include "platform/workbook/WorkbookRange.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// The cells of one worksheet read from a file: only the cells holding a value
// are kept. Rows and columns count from 1.
class WorkbookSheetContent {
public:
    explicit WorkbookSheetContent(QString name = {});

    const QString& name() const { return m_name; }
    // An invalid or null value is not kept.
    void setValue(int row, int column, const QVariant& value);
    // Invalid QVariant for an empty cell.
    QVariant value(int row, int column) const;
    // The first row from `row` on with a cell of the columns up to
    // lastColumn whose value `holds`, 0 for none: found among the cells
    // stored, however far the sheet reaches.
    int firstRowHolding(int row, int lastColumn, const std::function<bool(const QVariant&)>& holds) const;
    // From the first to the last row and column holding a value; empty for an empty sheet.
    const WorkbookRange& usedRange() const { return m_usedRange; }

private:
    QString m_name;
    QHash<quint64, QVariant> m_cells;
    WorkbookRange m_usedRange;
};
