#pragma once

#include "platform/report/ReportItemStyle.h"

#include <QRectF>
#include <QString>

class QPainter;

// Measures and draws report texts the same way at every resolution, so that
// the heights the layout computes hold on screen, on paper and in a PDF.
class ReportTextLayout {
public:
    // Height in millimetres of a text set in a box of the given width.
    static double HeightMm(const QString& text, const ReportItemStyle& style, double widthMm);

    // Draws a text in a box given in device dots; dotsPerMm is the scale of
    // the painter's device (its fonts must be sized for the same resolution).
    static void Draw(QPainter& painter, const QRectF& box, const QString& text,
                     const ReportItemStyle& style, double dotsPerMm);

private:
    static int Flags(const ReportItemStyle& style);
};
