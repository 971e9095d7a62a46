#include "platform/report/ReportTextFit.h"
#include "platform/report/ReportTextMeasure.h"

#include <algorithm>
#include <cmath>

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

// The largest size, from the item's own down to the floor in half points, at
// which the text fits as wrapped or not; the item takes it when there is one.
// A text that fits at some size fits at every smaller one, so the sizes are
// searched by halves, the floor first: a text too long for it is common and
// then costs one measure.
bool ReportTextFit::fitsAtSomeSize(ReportPrintedItem& item, double floor, Lines lines) const
{
    ReportItemStyle tried = item.style;
    const bool wrap = lines != Lines::One;
    tried.wordWrap = wrap;
    tried.breakWords = lines == Lines::BrokenWords;
    const double own = item.style.font.pointSize();
    // Stepping from the item's own size may pass over the floor: it is the last size.
    const auto sizeAt = [&](int step) { return std::max(own - step * sizeStep, floor); };
    const auto fitsAt = [&](int step) {
        tried.font = item.style.font.sized(sizeAt(step));
        // One line at this size: wrapping adds nothing.
        return (!wrap || holdsTwoLines(tried, item.rect)) && fits(item.text, tried, item.rect);
    };
    int steps = 0;
    while (own - steps * sizeStep > floor - sizeStep + fitTolerance)
        ++steps;
    if (steps == 0 || !fitsAt(steps - 1))
        return false;
    int first = 0;            // the largest size that may fit
    int fitting = steps - 1;  // the largest size known to fit
    while (first < fitting) {
        const int middle = (first + fitting) / 2;
        if (fitsAt(middle))
            fitting = middle;
        else
            first = middle + 1;
    }
    tried.font = item.style.font.sized(sizeAt(fitting));
    item.style = tried;
    return true;
}

// The longest beginning of the text that fits with an ellipsis after it,
// searched by halves. The first tries are around the share of the text the
// box holds, as the whole text needs so much more: a long text then costs
// measures of about the length that fits rather than of halves of itself.
QString ReportTextFit::cut(const QString& text, const ReportItemStyle& style, const QRectF& rect) const
{
    const auto shown = [&](qsizetype length) { return text.left(length).trimmed() + ellipsis; };
    qsizetype shortest = 0;
    qsizetype longest = text.size();
    const auto tryLength = [&](qsizetype length) {
        if (fits(shown(length), style, rect))
            shortest = length;
        else
            longest = length - 1;
    };
    const double share = heldShare(text, style, rect);
    for (const double guess : {share * 1.05, share * 0.85}) {
        const auto length = qsizetype(guess * double(text.size()));
        if (length > shortest && length <= longest)
            tryLength(length);
    }
    while (shortest < longest)
        tryLength((shortest + longest + 1) / 2);
    return shown(shortest);
}

// About what share of a text too long for its box the box holds: its width
// over the text's on one line, its lines over the text's when wrapped.
double ReportTextFit::heldShare(const QString& text, const ReportItemStyle& style, const QRectF& rect) const
{
    const QSizeF needed = m_measure.sizeMm(text, style, rect.width());
    if (!style.wordWrap)
        return needed.width() > 0 ? (rect.width() - 2 * style.padding) / needed.width() : 1.0;
    const double line = m_measure.lineHeightMm(style.font);
    const double held = std::max(1.0, std::floor((rect.height() + fitTolerance) / line));
    return needed.height() > 0 ? held * line / needed.height() : 1.0;
}

void ReportTextFit::apply(ReportPrintedItem& item, double floor) const
{
    if (fits(item.text, item.style, item.rect))
        return;
    floor = std::min(floor, item.style.font.pointSize());
    // Smaller on one line first, then wrapped, then with its too wide words
    // broken: a word never runs out of its box nor makes it grow.
    if (!item.style.wordWrap && fitsAtSomeSize(item, floor, Lines::One))
        return;
    if (fitsAtSomeSize(item, floor, Lines::Wrapped))
        return;
    if (fitsAtSomeSize(item, floor, Lines::BrokenWords))
        return;
    item.style.font = item.style.font.sized(floor);
    item.style.wordWrap = holdsTwoLines(item.style, item.rect);
    item.style.breakWords = item.style.wordWrap;
    item.text = cut(item.text, item.style, item.rect);
}
