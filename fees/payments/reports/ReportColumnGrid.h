#pragma once

#include "data/ui/ListReportLayout.h"

#include <QList>
#include <QRectF>

// The columns of a printed payment list side by side from the left margin:
// where each cell of a row stands, and the framed titles above them.
class ReportColumnGrid {
public:
    explicit ReportColumnGrid(QList<ListColumn> columns) : m_columns(std::move(columns)) {}

    const QList<ListColumn>& columns() const { return m_columns; }
    double left(int index) const
    {
        double left = 0;
        for (int i = 0; i < index; ++i)
            left += m_columns[i].width;
        return left;
    }
    double width(int index) const { return m_columns[index].width; }
    QRectF cell(int index, double top, double height) const { return {left(index), top, width(index), height}; }
    // From the left of one column to the right of another.
    QRectF span(int first, int last, double top, double height) const
    {
        return {left(first), top, left(last) + width(last) - left(first), height};
    }

private:
    QList<ListColumn> m_columns;
};
