/*
 * Each report font gets one entry holding its drawing font and reference metrics, and sizes are
 * kept in a hash keyed on text, entry index, wrap flags, alignment, width and padding;
 * ReportTextLayout::SizeMm measures only on a miss.
 */
#include "platform/report/ReportTextMeasure.h"
#include "platform/report/ReportTextLayout.h"

namespace {

// Enough for the distinct texts of many pages; past it the cache starts over.
constexpr qsizetype measuredLimit = 20000;

} // namespace

qsizetype ReportTextMeasure::entryIndex(const ReportFont& font)
{
    // Trying the last entry first spares the search when calls repeat one font.
    if (m_last >= 0 && m_entries[m_last].font == font)
        return m_last;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].font == font) {
            m_last = i;
            return i;
        }
    }
    // Entries are only appended, so an index stored in a cached key keeps naming the same font.
    const QFont drawn = font.toQFont();
    m_entries.append({font, drawn, ReportTextLayout::ReferenceMetrics(drawn)});
    m_last = m_entries.size() - 1;
    return m_last;
}

const QFont& ReportTextMeasure::font(const ReportFont& font)
{
    return entry(font).drawn;
}

double ReportTextMeasure::heightMm(const QString& text, const ReportItemStyle& style, double widthMm)
{
    return sizeMm(text, style, widthMm).height();
}

QSizeF ReportTextMeasure::sizeMm(const QString& text, const ReportItemStyle& style, double widthMm)
{
    const qsizetype font = entryIndex(style.font);
    const Measured key{text, font, style.wordWrap, style.breakWords, int(style.alignment), widthMm, style.padding};
    if (const auto found = m_sizes.constFind(key); found != m_sizes.constEnd())
        return *found;
    // Past the limit the whole cache is dropped at once; font entries stay, so indices in new keys
    // still match.
    if (m_sizes.size() >= measuredLimit)
        m_sizes.clear();
    const QSizeF size = ReportTextLayout::SizeMm(text, style, widthMm, m_entries[font].metrics);
    m_sizes.insert(key, size);
    return size;
}

double ReportTextMeasure::lineHeightMm(const ReportFont& font)
{
    return entry(font).metrics.height() / ReportTextLayout::ReferenceDotsPerMm();
}
