/*
 * Works out page geometry in millimetres from the paper, orientation, margins and column settings,
 * with landscape swapping width and height.
 */
#include "platform/report/ReportPageSetup.h"

#include <QtGlobal>

QSizeF ReportPageSetup::PaperSizeMm(ReportPaper paper, ReportOrientation orientation)
{
    const QSizeF portrait = paper == ReportPaper::A5 ? QSizeF(148.0, 210.0) : QSizeF(210.0, 297.0);
    return orientation == ReportOrientation::Landscape ? portrait.transposed() : portrait;
}

QSizeF ReportPageSetup::sizeMm() const
{
    return PaperSizeMm(paper, orientation);
}

double ReportPageSetup::bodyWidth() const
{
    return sizeMm().width() - margins.left() - margins.right();
}

double ReportPageSetup::columnWidth() const
{
    const int count = qMax(1, columns);
    // For example, A4 portrait with 10 mm margins, 2 columns and 10 mm spacing gives (190 − 10) /
    // 2 = 90 mm per column.
    return (bodyWidth() - columnSpacing * (count - 1)) / count;
}

double ReportPageSetup::columnLeft(int column) const
{
    return margins.left() + column * (columnWidth() + columnSpacing);
}
