/*
 * Implements the report font: a value holding a layout's family name, a point size and three style
 * flags, changed through chainable setters. The family keeps the name the layout gave. Only
 * toQFont replaces it, through SubstituteFamily, so getters and equality see layout names.
 */
#include "platform/report/ReportFont.h"
#include "platform/report/ChainedSetter.h"
#include "platform/report/ReportUnits.h"

#include <utility>

ReportFont::ReportFont(QString family, double pointSize)
    : m_family(std::move(family)), m_pointSize(pointSize)
{
}

ReportFont ReportFont::FromPixels(const QString& family, double pixels)
{
    return ReportFont(family, ReportUnits::PointsFromPixels(pixels));
}

ReportFont& ReportFont::setBold(bool bold) { return AssignChained(*this, m_bold, bold); }

ReportFont& ReportFont::setItalic(bool italic) { return AssignChained(*this, m_italic, italic); }

ReportFont& ReportFont::setUnderline(bool underline) { return AssignChained(*this, m_underline, underline); }

ReportFont& ReportFont::setPointSize(double pointSize)
{
    return AssignChained(*this, m_pointSize, pointSize);
}

QString ReportFont::SubstituteFamily(const QString& family)
{
    static const std::pair<const char*, const char*> twins[] = {
        {"arial", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"palatino linotype", "TeX Gyre Pagella"},
    };
    // Case and surrounding blanks are ignored when matching. A name not in the table is returned
    // exactly as passed, blanks included.
    const QString key = family.trimmed().toLower();
    for (const auto& [name, twin] : twins) {
        if (key == QLatin1String(name))
            return QString::fromLatin1(twin);
    }
    return family;
}

QFont ReportFont::toQFont() const
{
    QFont font(SubstituteFamily(m_family));
    font.setPointSizeF(m_pointSize);
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    // Outline glyphs are preferred over bitmap ones, for the same resolution independence as
    // turning hinting off.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}
