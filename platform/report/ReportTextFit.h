#pragma once

#include "platform/report/ReportItemStyle.h"
#include "platform/report/ReportPrintedItem.h"

#include <QRectF>
#include <QString>

class ReportTextMeasure;

// How every printed text keeps to its box, whatever its length: it is set
// smaller, half a point at a time, down to a floor that stays readable; past
// the floor it is wrapped over the box's height at the largest size that
// holds it (words break at blanks and hyphens); a word wider than the box
// even at the floor (a telephone number, a surname without blanks) is then
// broken inside it, at the largest size that holds it; only past all that is
// it cut, with an ellipsis, at the floor. A text that fits keeps its font.
class ReportTextFit {
public:
    // The smallest size a text is set in unless its item allows smaller.
    static constexpr double ReadableFloor = 6.0;

    explicit ReportTextFit(ReportTextMeasure& measure);

    // Fits the item's text; floor is the smallest point size allowed (the
    // item's own size when that is smaller).
    void apply(ReportPrintedItem& item, double floor) const;

    // Whether a text set in that style stays within the box: no line wider
    // than the box between its paddings, and a text of several lines no
    // taller than the box.
    bool fits(const QString& text, const ReportItemStyle& style, const QRectF& rect) const;

private:
    // How the lines of a text are set while its size is looked for.
    enum class Lines { One, Wrapped, BrokenWords };

    bool fitsAtSomeSize(ReportPrintedItem& item, double floor, Lines lines) const;
    bool holdsTwoLines(const ReportItemStyle& style, const QRectF& rect) const;
    QString cut(const QString& text, const ReportItemStyle& style, const QRectF& rect) const;
    double heldShare(const QString& text, const ReportItemStyle& style, const QRectF& rect) const;

    ReportTextMeasure& m_measure;
};
