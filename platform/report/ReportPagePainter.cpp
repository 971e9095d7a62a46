/*
 * Paints a prepared page on a QPainter, turning each item's millimetre rectangle into device dots
 * from the device's vertical logical resolution. Horizontal and vertical lines, from frames and
 * line shapes, wait in m_lines under one pen. strokeLines draws them together and must run before
 * anything that paints over them and at the end of paint. usePen and useFont touch the painter
 * only on a change, and paint clears both caches once the painter is restored.
 */
#include "platform/report/ReportPagePainter.h"
#include "platform/report/ReportTextLayout.h"
#include "platform/report/ReportUnits.h"

#include <QPainter>

#include <algorithm>

namespace {

void drawImage(QPainter& painter, const QRectF& box, const QImage& image, ReportImageScaling scaling)
{
    if (image.isNull())
        return;
    if (scaling == ReportImageScaling::Stretch) {
        painter.drawImage(box, image);
        return;
    }
    QSizeF size = image.size();
    // Other scalings keep the aspect ratio; for example, a 200×100 image in a 50×50 box becomes
    // 50×25, centred in the box.
    size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(box.center());
    painter.drawImage(target, image);
}

// Joins the horizontal lines that continue or repeat one another on one row,
// and the vertical ones on one column: the edge two neighbouring cells share
// is stroked once, and a row of framed cells as one line across the row (the
// same ink, with a fraction of the path).
QList<QLineF> joinedLines(const QList<QLineF>& lines)
{
    // Gap, in device dots, up to which a segment that starts past the previous one's end still
    // joins it.
    constexpr double touching = 1e-3;
    QList<QLineF> out;
    QList<QLineF> horizontal;
    QList<QLineF> vertical;
    for (const QLineF& line : lines) {
        // Exact equality decides the group, and lines that are neither horizontal nor vertical
        // pass through unchanged; each horizontal is turned to run left to right and each vertical
        // top to bottom, so x1 or y1 is its start.
        if (line.y1() == line.y2())
            horizontal.append(line.x1() <= line.x2() ? line : QLineF(line.p2(), line.p1()));
        else if (line.x1() == line.x2())
            vertical.append(line.y1() <= line.y2() ? line : QLineF(line.p2(), line.p1()));
        else
            out.append(line);
    }
    // Once sorted by row and then by start, each segment needs comparing only with the last one
    // kept.
    std::sort(horizontal.begin(), horizontal.end(), [](const QLineF& a, const QLineF& b) {
        return a.y1() != b.y1() ? a.y1() < b.y1() : a.x1() < b.x1();
    });
    std::sort(vertical.begin(), vertical.end(), [](const QLineF& a, const QLineF& b) {
        return a.x1() != b.x1() ? a.x1() < b.x1() : a.y1() < b.y1();
    });
    for (const QLineF& line : horizontal) {
        QLineF* last = out.isEmpty() ? nullptr : &out.last();
        // Touching or overlapping segments on one row merge: 0–50 and 50–80 at the same y give
        // 0–80, and 0–50 then 20–30 stay 0–50 through max.
        if (last && last->y1() == last->y2() && last->y1() == line.y1() && line.x1() <= last->x2() + touching)
            last->setP2(QPointF(std::max(last->x2(), line.x2()), line.y1()));
        else
            out.append(line);
    }
    for (const QLineF& line : vertical) {
        QLineF* last = out.isEmpty() ? nullptr : &out.last();
        if (last && last->x1() == last->x2() && last->x1() == line.x1() && line.y1() <= last->y2() + touching)
            last->setP2(QPointF(line.x1(), std::max(last->y2(), line.y2())));
        else
            out.append(line);
    }
    return out;
}

} // namespace

ReportPagePainter::ReportPagePainter(QPainter& painter)
    : m_painter(painter),
      m_dotsPerMm(painter.device()->logicalDpiY() / ReportUnits::MillimetresPerInch),
      m_textScale(qMax(1.0, ReportTextLayout::ReferenceDotsPerMm() / m_dotsPerMm))
{
}

QPen ReportPagePainter::linePen(const QColor& color, double widthMm) const
{
    QPen pen(color);
    // At least one device dot wide so thin lines stay visible; flat caps end each line exactly at
    // its end points.
    pen.setWidthF(qMax(1.0, widthMm * m_dotsPerMm));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void ReportPagePainter::usePen(const QPen& pen)
{
    if (m_pen && *m_pen == pen)
        return;
    m_painter.setPen(pen);
    m_pen = pen;
}

void ReportPagePainter::useFont(const ReportFont& font)
{
    if (m_font && *m_font == font)
        return;
    // The cache holds the font in document points, and the painter gets it scaled by m_textScale
    // because paintText draws under a reduced scale.
    m_painter.setFont(m_fonts.font(font.sized(font.pointSize() * m_textScale)));
    m_font = font;
}

void ReportPagePainter::addLine(const QLineF& line, const QPen& pen)
{
    // A pen change flushes the waiting lines first, since one drawLines call uses one pen.
    if (!m_lines.isEmpty() && pen != m_linesPen)
        strokeLines();
    m_linesPen = pen;
    m_lines.append(line);
}

void ReportPagePainter::strokeLines()
{
    if (m_lines.isEmpty())
        return;
    usePen(m_linesPen);
    const QList<QLineF> lines = joinedLines(m_lines);
    m_painter.drawLines(lines.constData(), int(lines.size()));
    m_lines.clear();
}

void ReportPagePainter::addFrame(const QRectF& box, const ReportItemStyle& style)
{
    if (!style.frame)
        return;
    const QPen pen = linePen(style.color, style.frameWidth);
    if (style.frame & ReportFrameTop)
        addLine(QLineF(box.topLeft(), box.topRight()), pen);
    if (style.frame & ReportFrameBottom)
        addLine(QLineF(box.bottomLeft(), box.bottomRight()), pen);
    if (style.frame & ReportFrameLeft)
        addLine(QLineF(box.topLeft(), box.bottomLeft()), pen);
    if (style.frame & ReportFrameRight)
        addLine(QLineF(box.topRight(), box.bottomRight()), pen);
}

void ReportPagePainter::paintText(const ReportPrintedItem& item, const QRectF& box)
{
    const ReportItemStyle& style = item.style;
    if (style.background.isValid()) {
        strokeLines();   // the background covers what came before it
        m_painter.fillRect(box, style.background);
    }
    if (!item.text.isEmpty()) {
        useFont(style.font);
        usePen(QPen(style.color));
        // A font is drawn at a whole number of pixels: on a screen a small
        // text grows by up to half a pixel per em (6 pt at 150 dpi is drawn at
        // 13 px, not 12.5) and no longer fits the box laid out for it. At the
        // measuring device's resolution, scaled down, it keeps the width the
        // layout gave it, as on paper.
        const QTransform device = m_painter.transform();
        m_painter.scale(1.0 / m_textScale, 1.0 / m_textScale);
        // The box is scaled up by the same factor so that it lands on the original box under the
        // reduced scale, and Draw gets the dots per millimetre of the finer resolution.
        const QRectF fineBox(box.topLeft() * m_textScale, box.size() * m_textScale);
        ReportTextLayout::Draw(m_painter, fineBox, item.text, style, m_dotsPerMm * m_textScale);
        m_painter.setTransform(device);
    }
    // The frame joins the waiting lines after the text and background, so it is stroked on top of
    // them.
    addFrame(box, style);
}

void ReportPagePainter::paintShape(const ReportPrintedItem& item, const QRectF& box)
{
    const ReportItemStyle& style = item.style;
    const QPen pen = linePen(style.color, style.penWidth);
    switch (style.shape) {
    case ReportShape::HorizontalLine:
        // A line shape is drawn through the middle of its box; frame lines from ReportPageFlow
        // have a zero-height or zero-width box, so the middle is the line itself.
        addLine(QLineF(box.left(), box.center().y(), box.right(), box.center().y()), pen);
        return;
    case ReportShape::VerticalLine:
        addLine(QLineF(box.center().x(), box.top(), box.center().x(), box.bottom()), pen);
        return;
    case ReportShape::Rectangle:
    case ReportShape::Ellipse:
        break;
    }
    strokeLines();
    usePen(pen);
    m_painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : Qt::NoBrush);
    if (style.shape == ReportShape::Rectangle)
        m_painter.drawRect(box);
    else
        m_painter.drawEllipse(box);
    m_painter.setBrush(Qt::NoBrush);
}

void ReportPagePainter::paint(const ReportPage& page)
{
    m_painter.save();
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                             | QPainter::SmoothPixmapTransform);
    for (const ReportPrintedItem& item : page.items) {
        // Item rectangles are in millimetres; box is in device dots.
        const QRectF box(item.rect.x() * m_dotsPerMm, item.rect.y() * m_dotsPerMm,
                         item.rect.width() * m_dotsPerMm, item.rect.height() * m_dotsPerMm);
        switch (item.kind) {
        case ReportItemKind::Image:
            strokeLines();
            drawImage(m_painter, box, item.image, item.style.scaling);
            break;
        case ReportItemKind::Shape:
            paintShape(item, box);
            break;
        default:
            paintText(item, box);
            break;
        }
    }
    strokeLines();
    m_painter.restore();
    // restore() brings back the painter's earlier font and pen, so the caches no longer match it.
    m_font.reset();
    m_pen.reset();
}
