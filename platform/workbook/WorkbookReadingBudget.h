#pragma once

#include "platform/workbook/WorkbookLimits.h"

#include <QString>
#include <QVariant>

// What reading one workbook may cost. The cells: each cell's text no longer
// than a spreadsheet allows, the texts of all its cells together, a shared
// text counted for every cell naming it, within one bound, and no more cells
// than a bound; every loader counts each cell here before keeping it. And the
// XML elements of an .xlsx package, within an allowance and as many again
// for each cell kept: a file must keep enough to justify what reading it costs.
class WorkbookReadingBudget {
public:
    explicit WorkbookReadingBudget(QString path, qint64 limit = MaximumWorkbookTextRead);

    // Raises AppError, naming the cell, when the value is a text longer than
    // a cell may hold, one that takes the workbook past its bound, or the
    // value of one cell more than the workbook may give. An empty value is
    // not kept, and not counted.
    void count(const QVariant& value, const QString& sheet, int row, int column);
    // Raises AppError, naming the part, once the elements read from the
    // package are more than its cells justify.
    void countElement(const QString& part);
    // Raises AppError for a workbook refused: "Le classeur X est refusé : "
    // followed by `why` (words of our own) and the part (a name from the file).
    [[noreturn]] void refuse(const QString& why, const QString& part) const;

private:
    QString m_path;
    qint64 m_limit;
    qint64 m_used = 0;
    qint64 m_cells = 0;
    qint64 m_elements = 0;
};
