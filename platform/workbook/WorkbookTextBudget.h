#pragma once

#include "platform/workbook/WorkbookLimits.h"

#include <QString>
#include <QVariant>

// What the cells read from one workbook may hold: each cell's text no longer
// than a spreadsheet allows, the texts of all its cells together, a shared
// text counted for every cell naming it, within one bound, and no more cells
// than a bound. Every loader counts each cell here before keeping it.
class WorkbookTextBudget {
public:
    explicit WorkbookTextBudget(QString path, qint64 limit = MaximumWorkbookTextRead);

    // Raises AppError, naming the cell, when the value is a text longer than
    // a cell may hold, one that takes the workbook past its bound, or the
    // value of one cell more than the workbook may give. An empty value is
    // not kept, and not counted.
    void count(const QVariant& value, const QString& sheet, int row, int column);

private:
    QString m_path;
    qint64 m_limit;
    qint64 m_used = 0;
    qint64 m_cells = 0;
};
