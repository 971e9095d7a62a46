#pragma once

#include "platform/report/ReportItemStyle.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QFont;
class QPainter;

// Measures and draws report texts the same way at every resolution, so that
// the heights the layout computes hold on screen, on paper and in a PDF.
class ReportTextLayout {
public:
    // Height in millimetres of a text set in a box of the given width.
    static double HeightMm(const QString& text, const ReportItemStyle& style, double widthMm);
    // The same with the metrics of the style's font on the measuring device
    // (ReferenceMetrics), for callers that measure many texts in one font.
    static double HeightMm(const QString& text, const ReportItemStyle& style, double widthMm,
                           const QFontMetricsF& referenceMetrics);
    // Width (of the widest line, paddings left out) and height in millimetres
    // of a text set in a box of the given width.
    static QSizeF SizeMm(const QString& text, const ReportItemStyle& style, double widthMm,
                         const QFontMetricsF& referenceMetrics);
    static QFontMetricsF ReferenceMetrics(const QFont& font);
    // Dots per millimetre of the measuring device.
    static double ReferenceDotsPerMm();
    // Width in millimetres an item needs to show a text on one line, its
    // padding on both sides included.
    static double WidthMm(const QString& text, const ReportItemStyle& style);

    // Draws a text in a box given in device dots with the painter's font and
    // pen, which the caller set to the style's (ReportPagePainter keeps them
    // from item to item); dotsPerMm is the scale of the painter's device.
    static void Draw(QPainter& painter, const QRectF& box, const QString& text,
                     const ReportItemStyle& style, double dotsPerMm);

private:
    static int Flags(const ReportItemStyle& style);
};
