#include "platform/report/ReportTextMeasure.h"
#include "platform/report/ReportTextLayout.h"

const ReportTextMeasure::Entry& ReportTextMeasure::entry(const ReportFont& font)
{
    if (m_last >= 0 && m_entries[m_last].font == font)
        return m_entries[m_last];
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].font == font) {
            m_last = i;
            return m_entries[i];
        }
    }
    const QFont drawn = font.toQFont();
    m_entries.append({font, drawn, ReportTextLayout::ReferenceMetrics(drawn)});
    m_last = m_entries.size() - 1;
    return m_entries[m_last];
}

const QFont& ReportTextMeasure::font(const ReportFont& font)
{
    return entry(font).drawn;
}

double ReportTextMeasure::heightMm(const QString& text, const ReportItemStyle& style, double widthMm)
{
    return ReportTextLayout::HeightMm(text, style, widthMm, entry(style.font).metrics);
}

QSizeF ReportTextMeasure::sizeMm(const QString& text, const ReportItemStyle& style, double widthMm)
{
    return ReportTextLayout::SizeMm(text, style, widthMm, entry(style.font).metrics);
}

double ReportTextMeasure::lineHeightMm(const ReportFont& font)
{
    return entry(font).metrics.height() / ReportTextLayout::ReferenceDotsPerMm();
}
