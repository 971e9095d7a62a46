#pragma once

#include <QMarginsF>
#include <QSizeF>

enum class ReportPaper { A4, A5 };
enum class ReportOrientation { Portrait, Landscape };

// Paper, orientation, margins (millimetres: left, top, right, bottom) and
// columns of a report. Columns are filled one after the other, top to bottom.
struct ReportPageSetup {
    ReportPaper paper = ReportPaper::A4;
    ReportOrientation orientation = ReportOrientation::Portrait;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};
    int columns = 1;
    double columnSpacing = 0.0;

    // Size of the sheet as it is read, in millimetres.
    QSizeF sizeMm() const;
    // Width between the margins, and of one column.
    double bodyWidth() const;
    double columnWidth() const;
    // Left edge of a column (from 0), from the sheet's left edge.
    double columnLeft(int column) const;

    static QSizeF PaperSizeMm(ReportPaper paper, ReportOrientation orientation);
};
