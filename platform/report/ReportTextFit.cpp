#include "platform/report/ReportTextFit.h"
#include "platform/report/ReportTextMeasure.h"

#include <algorithm>

namespace {

constexpr double fitTolerance = 1e-6;
constexpr double sizeStep = 0.5;
const QChar ellipsis(0x2026);

} // namespace

ReportTextFit::ReportTextFit(ReportTextMeasure& measure) : m_measure(measure)
{
}

bool ReportTextFit::fits(const QString& text, const ReportItemStyle& style, const QRectF& rect) const
{
    const QSizeF size = m_measure.sizeMm(text, style, rect.width());
    if (size.width() > rect.width() - 2 * style.padding + fitTolerance)
        return false;
    // One line is drawn centred on its box as it always was, even in a box
    // slightly lower than the font's line.
    return size.height() <= rect.height() + fitTolerance || size.height() <= m_measure.lineHeightMm(style.font) + fitTolerance;
}

bool ReportTextFit::holdsTwoLines(const ReportItemStyle& style, const QRectF& rect) const
{
    return 2 * m_measure.lineHeightMm(style.font) <= rect.height() + fitTolerance;
}

// The largest size, from the item's own down to the floor, at which the text
// fits as wrapped or not; the item takes it when there is one.
bool ReportTextFit::fitsAtSomeSize(ReportPrintedItem& item, double floor, bool wrap) const
{
    ReportItemStyle tried = item.style;
    tried.wordWrap = wrap;
    const double own = item.style.font.pointSize();
    for (double size = own; size > floor - sizeStep + fitTolerance; size -= sizeStep) {
        // Stepping from the item's own size may pass over the floor: it is tried last.
        tried.font = item.style.font.sized(std::max(size, floor));
        if (wrap && !holdsTwoLines(tried, item.rect))
            continue;   // one line at this size: wrapping adds nothing
        if (fits(item.text, tried, item.rect)) {
            item.style = tried;
            return true;
        }
    }
    return false;
}

// The longest beginning of the text that fits with an ellipsis after it.
QString ReportTextFit::cut(const QString& text, const ReportItemStyle& style, const QRectF& rect) const
{
    qsizetype shortest = 0;
    qsizetype longest = text.size();
    while (shortest < longest) {
        const qsizetype middle = (shortest + longest + 1) / 2;
        if (fits(text.left(middle).trimmed() + ellipsis, style, rect))
            shortest = middle;
        else
            longest = middle - 1;
    }
    return text.left(shortest).trimmed() + ellipsis;
}

void ReportTextFit::apply(ReportPrintedItem& item, double floor) const
{
    if (fits(item.text, item.style, item.rect))
        return;
    floor = std::min(floor, item.style.font.pointSize());
    // Smaller on one line first, then wrapped.
    if (!item.style.wordWrap && fitsAtSomeSize(item, floor, false))
        return;
    if (fitsAtSomeSize(item, floor, true))
        return;
    item.style.font = item.style.font.sized(floor);
    item.style.wordWrap = holdsTwoLines(item.style, item.rect);
    item.text = cut(item.text, item.style, item.rect);
}
