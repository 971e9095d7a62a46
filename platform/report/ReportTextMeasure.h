#pragma once

#include "platform/report/ReportFont.h"
#include "platform/report/ReportItemStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

#include <utility>

// Measures report texts the way ReportTextLayout draws them, keeping the font
// and its metrics of each report font it met: a long report measures
// thousands of texts in a handful of fonts. The sizes it measured are kept
// too, as fitting a text to its box measures the same text again and a
// report repeats its short texts row after row.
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
    // One measured text: the text, its font (by entry), the flags that set
    // it, the box width and padding.
    struct Measured {
        QString text;
        qsizetype font;
        bool wordWrap;
        bool breakWords;
        int alignment;
        double widthMm;
        double padding;
        bool operator==(const Measured& other) const = default;
        friend size_t qHash(const Measured& key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.text, key.font, key.wordWrap, key.breakWords, key.alignment, key.widthMm, key.padding);
        }
    };
    qsizetype entryIndex(const ReportFont& font);
    const Entry& entry(const ReportFont& font) { return m_entries[entryIndex(font)]; }

    QHash<Measured, QSizeF> m_sizes;   // emptied when full: a cache, not a record
    QList<Entry> m_entries;   // few fonts: a list searched in order
    qsizetype m_last = -1;    // the entry found last, tried first
};
