#pragma once

#include "platform/report/ReportPage.h"
#include "platform/report/ReportTextLayout.h"

#include <QStringList>

// The printed texts of a page that run out of their box: a line wider than
// the box between its paddings, or several lines taller than it. Each is
// named with its text.
inline QStringList TextsOutOfTheirBoxes(const ReportPage& page)
{
    QStringList faults;
    for (const ReportPrintedItem& item : page.items) {
        if (!item.isText() || item.text.isEmpty())
            continue;
        const QFontMetricsF metrics = ReportTextLayout::ReferenceMetrics(item.style.font.toQFont());
        const QSizeF size = ReportTextLayout::SizeMm(item.text, item.style, item.rect.width(), metrics);
        const double oneLine = metrics.height() / ReportTextLayout::ReferenceDotsPerMm();
        const bool wide = size.width() > item.rect.width() - 2 * item.style.padding + 1e-3;
        const bool tall = size.height() > item.rect.height() + 1e-3 && size.height() > oneLine + 1e-3;
        if (wide || tall)
            faults.append(item.name + QStringLiteral(": ") + item.text);
    }
    return faults;
}

// A text of exactly that length made of the words repeated, as a user may
// fill a column: it never ends on a blank.
inline QString FullLength(const QString& words, int length)
{
    QString text = words.repeated(length / qMax(1, int(words.size())) + 1).left(length);
    if (text.endsWith(QLatin1Char(' ')))
        text.back() = QLatin1Char('E');
    return text;
}

// Texts at their columns' full length (a hundred characters), as a school may
// type them.
struct FullLengthTexts {
    QString surname = FullLength(QStringLiteral("NGUEMA-ABESSOLO-MBARGA-ONDOUA-ESSOMBA-"), 100);
    QString firstNames = FullLength(QStringLiteral("Jean-Pierre Emmanuel Christian "), 100);
    QString birthPlace = FullLength(QStringLiteral("Saint-Louis-de-la-Grande-Rivière "), 100);
    QString schoolFr = FullLength(QStringLiteral("COLLEGE BILINGUE PRIVE LAIC DE LA GRANDE-RIVIERE "), 100);
    QString schoolEn = FullLength(QStringLiteral("GRANDE-RIVIERE PRIVATE LAY BILINGUAL HIGH SCHOOL "), 100);
};
