#pragma once

#include "platform/workbook/WorkbookCellStyle.h"
#include "platform/workbook/WorkbookRange.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// One worksheet of a workbook being written: values, looks, column widths and
// merged cells, kept until the workbook is saved. Rows and columns count from 1.
// Later calls win over earlier ones, cell by cell and property by property.
class WorkbookSheet {
public:
    struct ColumnWidth {
        int firstColumn;
        int lastColumn;
        double width; // in characters of the default font
    };

    explicit WorkbookSheet(QString name);

    const QString& name() const { return m_name; }

    // A text, a number, a boolean, a date, a date and time or a time; a null
    // value or an empty text empties the cell. A cell whose number format is
    // text ("@") at the time of writing keeps the value's display text, as a
    // spreadsheet does with a value typed into such a cell.
    void setValue(int row, int column, const QVariant& value);
    QVariant value(int row, int column) const;

    void setStyle(const WorkbookRange& range, const WorkbookCellStyle& patch);
    void setStyle(int row, int column, const WorkbookCellStyle& patch);
    WorkbookCellStyle style(int row, int column) const;

    void setColumnWidth(int firstColumn, int lastColumn, double width);
    // Raises AppError for a single cell or a range that overlaps a merged one.
    void mergeCells(const WorkbookRange& range);

    // What the writer saves: every cell that holds a value or a look, row by row.
    QList<quint64> usedCellKeys() const;
    const std::vector<ColumnWidth>& columnWidths() const { return m_columnWidths; }
    const QList<WorkbookRange>& mergedRanges() const { return m_merged; }

private:
    struct Styling {
        quint64 order;
        WorkbookCellStyle patch;
    };
    struct RangeStyling {
        WorkbookRange range;
        Styling styling;
    };

    static void checkCell(int row, int column);

    QString m_name;
    QHash<quint64, QVariant> m_values;
    // Styles of single cells by cell, and of larger ranges in the order given;
    // a cell's look applies both in the order of the calls.
    QHash<quint64, QList<Styling>> m_cellStyles;
    std::vector<RangeStyling> m_rangeStyles;
    quint64 m_nextOrder = 0;
    std::vector<ColumnWidth> m_columnWidths;
    QList<WorkbookRange> m_merged;
};
