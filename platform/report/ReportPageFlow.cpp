/*
 * Keeps the position on the page being filled and places laid-out bands there, moving their items
 * into page millimetres and adding lines for the band's framed sides. startFirstPage must run
 * before place, which writes to the last page. newPage and nextColumn move the position and call
 * the listener so that its owner can print at those points. finish signals the end of the current
 * page and is guarded against being re-entered from the listener. Column bands advance only their
 * own column; Across and Spanning bands move the column start to below themselves.
 */
#include "platform/report/ReportPageFlow.h"
#include "platform/report/ReportBand.h"

#include <utility>

namespace {

// Millimetres of slack in fits, so rounding in summed heights does not push a band that exactly
// fills the space to the next column.
constexpr double tolerance = 0.001;

ReportPrintedItem frameLine(const QString& band, ReportShape shape, const QLineF& line, double width)
{
    ReportPrintedItem item;
    item.band = band;
    item.kind = ReportItemKind::Shape;
    item.style.shape = shape;
    item.style.penWidth = width;
    // The line's ends become the rect's corners: a horizontal line gets zero height, a vertical
    // one zero width.
    item.rect = QRectF(line.p1(), line.p2());
    return item;
}

} // namespace

ReportPageFlow::ReportPageFlow(const ReportPageSetup& setup, double footerHeight, Listener listener)
    : m_setup(setup), m_footerHeight(footerHeight), m_listener(std::move(listener))
{
    // Zero or negative columns count as one column, the count that nextColumn and columnCount use.
    m_setup.columns = qMax(1, m_setup.columns);
}

void ReportPageFlow::startFirstPage()
{
    ReportPage page;
    page.sizeMm = m_setup.sizeMm();
    if (!m_pages.isEmpty()) {
        // A page mostly holds as much as the one before it.
        page.items.reserve(m_pages.last().items.size());
        page.bands.reserve(m_pages.last().bands.size());
    }
    m_pages.append(std::move(page));
    m_y = m_setup.margins.top();
    m_columnTop = m_y;
    m_lowest = m_y;
    m_column = 0;
    m_pageContent = false;
    m_columnContent = false;
    // pageStarted runs first, so any Across band it places lowers m_columnTop before columnStarted
    // runs.
    if (m_listener.pageStarted)
        m_listener.pageStarted();
    if (m_listener.columnStarted)
        m_listener.columnStarted();
}

void ReportPageFlow::newPage()
{
    finish();   // nothing to end before the first page
    startFirstPage();
}

void ReportPageFlow::finish()
{
    // m_ending keeps a listener that calls newPage or finish from inside pageEnding from raising
    // pageEnding again.
    if (m_pages.isEmpty() || m_ending)
        return;
    m_ending = true;
    if (m_listener.pageEnding)
        m_listener.pageEnding();
    m_ending = false;
}

void ReportPageFlow::nextColumn()
{
    // After the last column a new page starts, and its columnStarted call comes from
    // startFirstPage.
    if (m_column + 1 >= m_setup.columns) {
        newPage();
        return;
    }
    ++m_column;
    // Each column starts at m_columnTop, below the last Across or Spanning band, not at the top
    // margin.
    m_y = m_columnTop;
    m_columnContent = false;
    if (m_listener.columnStarted)
        m_listener.columnStarted();
}

double ReportPageFlow::widthFor(Placement placement) const
{
    return placement == Placement::Column ? m_setup.columnWidth() : m_setup.bodyWidth();
}

double ReportPageFlow::topFor(Placement placement) const
{
    // A spanning band goes below the deepest column so far; for example, columns ending at 120 and
    // 95 mm, with the current column at 95, give 120.
    return placement == Placement::Spanning ? qMax(m_lowest, m_y) : m_y;
}

double ReportPageFlow::leftFor(Placement placement) const
{
    return placement == Placement::Column ? m_setup.columnLeft(m_column) : m_setup.margins.left();
}

double ReportPageFlow::remaining(Placement placement) const
{
    // The footer height is reserved for every placement; for example, A4 portrait with 10 mm
    // margins and a 15 mm footer puts the bottom at 297 − 10 − 15 = 272 mm.
    const double bottom = m_setup.sizeMm().height() - m_setup.margins.bottom() - m_footerHeight;
    return bottom - topFor(placement);
}

bool ReportPageFlow::fits(double height, Placement placement) const
{
    return height <= remaining(placement) + tolerance;
}

void ReportPageFlow::addBandFrame(ReportPage& page, const ReportBand& band, const QRectF& rect)
{
    const ReportFrames sides = band.frame();
    const double width = band.frameWidth();
    const auto line = [&](ReportShape shape, const QLineF& l) {
        ReportPrintedItem item = frameLine(band.name(), shape, l, width);
        // place appended the band just before, so its index is the last one.
        item.bandIndex = int(page.bands.size()) - 1;
        page.items.append(item);
    };
    if (sides & ReportFrameTop)
        line(ReportShape::HorizontalLine, QLineF(rect.topLeft(), rect.topRight()));
    if (sides & ReportFrameBottom)
        line(ReportShape::HorizontalLine, QLineF(rect.bottomLeft(), rect.bottomRight()));
    if (sides & ReportFrameLeft)
        line(ReportShape::VerticalLine, QLineF(rect.topLeft(), rect.bottomLeft()));
    if (sides & ReportFrameRight)
        line(ReportShape::VerticalLine, QLineF(rect.topRight(), rect.bottomRight()));
}

void ReportPageFlow::place(const ReportBand& band, ReportBandLayout::LaidOutBand&& laid,
                           Placement placement, bool countsAsContent)
{
    ReportPage& page = m_pages.last();
    const double top = placement == Placement::Bottom
        ? m_setup.sizeMm().height() - m_setup.margins.bottom() - laid.height
        : topFor(placement);
    const QRectF rect(leftFor(placement), top, widthFor(placement), laid.height);
    const QMarginsF& margins = m_setup.margins;
    const QRectF body(QPointF(margins.left(), margins.top()),
                      m_setup.sizeMm().shrunkBy(QMarginsF(0, 0, margins.left() + margins.right(),
                                                          margins.top() + margins.bottom())));
    // Column bands record their column and the others record 0; body is the area inside the
    // margins.
    page.bands.append({band.name(), band.kind(), rect, placement == Placement::Column ? m_column : 0, body});
    const int bandIndex = int(page.bands.size()) - 1;
    for (ReportPrintedItem& item : laid.items) {
        // Items arrive relative to the band's top-left corner and are moved into page millimetres
        // here.
        item.rect.translate(rect.topLeft());
        item.bandIndex = bandIndex;
        page.items.append(std::move(item));
    }
    addBandFrame(page, band, rect);

    switch (placement) {
    case Placement::Spanning:
        // A Spanning band closes the set of columns: the columns after it start again from the
        // first one, below it.
        m_column = 0;
        [[fallthrough]];
    case Placement::Across:
        m_y = rect.bottom();
        m_columnTop = m_y;
        m_lowest = m_y;
        break;
    case Placement::Column:
        m_y = rect.bottom();
        m_lowest = qMax(m_lowest, m_y);
        break;
    case Placement::Bottom:
        break;
    }
    if (countsAsContent) {
        m_pageContent = true;
        m_columnContent = true;
    }
}
