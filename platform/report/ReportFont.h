#pragma once

#include <QFont>
#include <QString>

// The font of a report text: family, size in points and style. The families the
// layouts name (Arial, Times New Roman...) print with their metric-compatible
// free twins, so a page looks the same on every workstation.
class ReportFont {
public:
    ReportFont(QString family = QStringLiteral("Arial"), double pointSize = 10.0);

    // A size given in screen pixels at 100 % (older layouts).
    static ReportFont FromPixels(const QString& family, double pixels);

    ReportFont& setBold(bool bold = true);
    ReportFont& setItalic(bool italic = true);
    ReportFont& setUnderline(bool underline = true);
    ReportFont& setPointSize(double pointSize);

    // Copies with one style changed, for declarations on one line.
    ReportFont bold() const { return ReportFont(*this).setBold(); }
    ReportFont underlined() const { return ReportFont(*this).setUnderline(); }
    ReportFont italic() const { return ReportFont(*this).setItalic(); }
    ReportFont sized(double pointSize) const { return ReportFont(*this).setPointSize(pointSize); }

    const QString& family() const { return m_family; }
    double pointSize() const { return m_pointSize; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool isUnderline() const { return m_underline; }

    // The font to draw with: family substituted, hinting off so that text
    // measures the same at every resolution.
    QFont toQFont() const;

    // The family actually used for a family a layout names.
    static QString SubstituteFamily(const QString& family);

    bool operator==(const ReportFont& other) const = default;

private:
    QString m_family;
    double m_pointSize;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
};
