#pragma once

#include "platform/workbook/WorkbookLimits.h"

#include <QString>
#include <QVariant>

// What the cells read from one workbook may hold: each cell's text no longer
// than a spreadsheet allows, and the texts of all its cells together, a shared
// text counted for every cell naming it, within one bound. Every loader counts
// each cell here before keeping it.
class WorkbookTextBudget {
public:
    explicit WorkbookTextBudget(QString path, qint64 limit = MaximumWorkbookTextRead);

    // Raises AppError, naming the cell, when the value is a text longer than
    // a cell may hold or one that takes the workbook past its bound.
    void count(const QVariant& value, const QString& sheet, int row, int column);

private:
    QString m_path;
    qint64 m_limit;
    qint64 m_used = 0;
};
