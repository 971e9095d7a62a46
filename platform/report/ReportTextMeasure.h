#pragma once

#include "platform/report/ReportFont.h"
#include "platform/report/ReportItemStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QSizeF>
#include <QString>

#include <utility>

// Measures report texts the way ReportTextLayout draws them, keeping the font
// and its metrics of each report font it met: a long report measures
// thousands of texts in a handful of fonts.
class ReportTextMeasure {
public:
    // Height in millimetres of a text set in a box of the given width.
    double heightMm(const QString& text, const ReportItemStyle& style, double widthMm);
    // Width (of its widest line, paddings left out) and height in millimetres.
    QSizeF sizeMm(const QString& text, const ReportItemStyle& style, double widthMm);
    // Height of one line of a font.
    double lineHeightMm(const ReportFont& font);

    // The drawing font of a report font, made once.
    const QFont& font(const ReportFont& font);

private:
    struct Entry {
        ReportFont font;
        QFont drawn;
        QFontMetricsF metrics;
    };
    const Entry& entry(const ReportFont& font);

    QList<Entry> m_entries;   // few fonts: a list searched in order
    qsizetype m_last = -1;    // the entry found last, tried first
};
