/*
 * Describes a report font as a family, a point size and bold, italic and underline flags, with
 * setters that return the font for chaining. toQFont turns it into a QFont, first replacing a few
 * common family names by the families listed beside them.
 */
#include "platform/ReportFont.h"
#include "platform/ReportUnits.h"

#include <utility>

ReportFont::ReportFont(QString family, double pointSize)
    : m_family(std::move(family)), m_pointSize(pointSize)
{
}

ReportFont ReportFont::FromPixels(const QString& family, double pixels)
{
    return ReportFont(family, ReportUnits::PointsFromPixels(pixels));
}

ReportFont& ReportFont::setBold(bool bold)
{
    m_bold = bold;
    return *this;
}

ReportFont& ReportFont::setItalic(bool italic)
{
    m_italic = italic;
    return *this;
}

ReportFont& ReportFont::setUnderline(bool underline)
{
    m_underline = underline;
    return *this;
}

ReportFont& ReportFont::setPointSize(double pointSize)
{
    m_pointSize = pointSize;
    return *this;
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
    // Trimmed and lowercased, so " Arial " and "ARIAL" both become "Liberation Sans"; an unlisted
    // name, empty included, comes back exactly as given, spaces and case kept.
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
    // Unhinted outlines keep glyphs from being fitted to the device's pixel grid, which would
    // change text widths between screen and printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}
