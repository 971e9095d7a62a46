#include "platform/report/ReportTextLayout.h"
#include "platform/report/ReportUnits.h"

#include <QImage>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace {

// Measuring device: fine enough that rounding plays no part.
constexpr int referenceDpi = 1200;

const QImage& referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(std::lround(referenceDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// A word wider than its line is broken inside it only through a text
// option: the drawing flags break either at blanks only or anywhere, even
// inside the words that would have fitted.
QTextOption brokenWordsOption(const ReportItemStyle& style)
{
    QTextOption option(style.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

bool breaksWords(const ReportItemStyle& style)
{
    return style.wordWrap && style.breakWords;
}

// Bounds of a text set with broken words, measured on the reference device
// as the flags' texts are (a painter is the only measure taking an option).
QRectF brokenWordsBounds(const QRectF& box, const QString& text, const ReportItemStyle& style,
                         const QFont& font)
{
    static QImage device = referenceDevice().copy();
    QPainter painter(&device);
    painter.setFont(font);
    return painter.boundingRect(box, text, brokenWordsOption(style));
}

bool isQuarterTurn(double degrees)
{
    const double turns = std::fmod(std::fabs(degrees), 180.0);
    return std::fabs(turns - 90.0) < 0.5;
}

} // namespace

int ReportTextLayout::Flags(const ReportItemStyle& style)
{
    int flags = int(style.alignment);
    if (style.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QFontMetricsF ReportTextLayout::ReferenceMetrics(const QFont& font)
{
    return QFontMetricsF(font, &referenceDevice());
}

double ReportTextLayout::ReferenceDotsPerMm()
{
    return referenceDpi / ReportUnits::MillimetresPerInch;
}

double ReportTextLayout::HeightMm(const QString& text, const ReportItemStyle& style, double widthMm)
{
    return HeightMm(text, style, widthMm, ReferenceMetrics(style.font.toQFont()));
}

double ReportTextLayout::HeightMm(const QString& text, const ReportItemStyle& style, double widthMm,
                                  const QFontMetricsF& referenceMetrics)
{
    return SizeMm(text, style, widthMm, referenceMetrics).height();
}

QSizeF ReportTextLayout::SizeMm(const QString& text, const ReportItemStyle& style, double widthMm,
                                const QFontMetricsF& referenceMetrics)
{
    const double dotsPerMm = referenceDpi / ReportUnits::MillimetresPerInch;
    const double width = qMax(0.0, widthMm - 2 * style.padding) * dotsPerMm;
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    const QRectF box(0, 0, width, 1e7);
    const QRectF bounds = breaksWords(style) ? brokenWordsBounds(box, shown, style, style.font.toQFont())
                                             : referenceMetrics.boundingRect(box, Flags(style), shown);
    return bounds.size() / dotsPerMm;
}

double ReportTextLayout::WidthMm(const QString& text, const ReportItemStyle& style)
{
    const double dotsPerMm = referenceDpi / ReportUnits::MillimetresPerInch;
    return ReferenceMetrics(style.font.toQFont()).horizontalAdvance(text) / dotsPerMm + 2 * style.padding;
}

void ReportTextLayout::Draw(QPainter& painter, const QRectF& box, const QString& text,
                            const ReportItemStyle& style, double dotsPerMm)
{
    if (text.isEmpty())
        return;
    const double padding = style.padding * dotsPerMm;
    const auto drawIn = [&](const QRectF& rect) {
        if (breaksWords(style))
            painter.drawText(rect, text, brokenWordsOption(style));
        else
            painter.drawText(rect, Flags(style), text);
    };
    if (style.rotation == 0.0) {
        drawIn(box.adjusted(padding, 0, -padding, 0));
        return;
    }
    // Turned text: draw in a box turned with it around the item's centre.
    const QSizeF turned = isQuarterTurn(style.rotation) ? box.size().transposed() : box.size();
    painter.save();
    painter.translate(box.center());
    painter.rotate(-style.rotation);
    const QRectF local(-turned.width() / 2, -turned.height() / 2, turned.width(), turned.height());
    drawIn(local.adjusted(padding, 0, -padding, 0));
    painter.restore();
}
