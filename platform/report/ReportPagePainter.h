#pragma once

#include "platform/report/ReportPage.h"
#include "platform/report/ReportTextMeasure.h"

#include <QLineF>
#include <QList>
#include <QPen>

#include <optional>

class QPainter;

// Paints the items of a page in their order on a painter whose device gives
// the scale. A long list is mostly framed texts, so the painter's state is
// kept from item to item: the font and the pen change only when an item
// needs others, and the frame lines of a run of texts are stroked together,
// joined where they continue one another, when the run ends (before anything
// that could cover them: a background, a shape, an image). The page looks the
// same; the painter, and a PDF's page content, get a fraction of the work.
class ReportPagePainter {
public:
    explicit ReportPagePainter(QPainter& painter);

    void paint(const ReportPage& page);

private:
    void paintText(const ReportPrintedItem& item, const QRectF& box);
    void paintShape(const ReportPrintedItem& item, const QRectF& box);
    void addFrame(const QRectF& box, const ReportItemStyle& style);
    void addLine(const QLineF& line, const QPen& pen);
    void strokeLines();
    void usePen(const QPen& pen);
    void useFont(const ReportFont& font);
    QPen linePen(const QColor& color, double widthMm) const;

    QPainter& m_painter;
    double m_dotsPerMm;
    // How much finer the measuring device is than the painter's (1 when it is
    // not): texts are drawn at its resolution, scaled down.
    double m_textScale;
    ReportTextMeasure m_fonts;
    std::optional<ReportFont> m_font;   // the painter's font, once set
    std::optional<QPen> m_pen;          // the painter's pen, once set
    QPen m_linesPen;                    // the pen of the lines waiting
    QList<QLineF> m_lines;
};
