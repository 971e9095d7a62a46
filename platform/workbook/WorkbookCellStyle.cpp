/*
 * Merges cell looks property by property and turns a look into a text key, one field per property
 * in a fixed order, joined by the unit separator.
 */
#include "platform/workbook/WorkbookCellStyle.h"

#include <QStringList>
#include <type_traits>

namespace {

template <typename T>
void take(std::optional<T>& target, const std::optional<T>& source)
{
    // An unset property in the patch leaves the target's value as it was; a set one replaces it.
    if (source)
        target = source;
}

template <typename T>
QString keyPart(const std::optional<T>& value)
{
    // Unset properties show as "-", colours as #rrggbb, enums by their number, and bools and sizes
    // as numbers, so bold gives "1" and a size of 12.0 gives "12".
    if (!value)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, QColor>)
        return value->name(QColor::HexRgb);
    else if constexpr (std::is_enum_v<T>)
        return QString::number(int(*value));
    else
        return QString::number(*value);
}

} // namespace

void WorkbookCellStyle::apply(const WorkbookCellStyle& patch)
{
    take(fontName, patch.fontName);
    take(fontSize, patch.fontSize);
    take(bold, patch.bold);
    take(italic, patch.italic);
    take(underline, patch.underline);
    take(fontColor, patch.fontColor);
    take(fillColor, patch.fillColor);
    take(horizontal, patch.horizontal);
    take(vertical, patch.vertical);
    take(wrapText, patch.wrapText);
    take(border, patch.border);
    take(numberFormat, patch.numberFormat);
}

bool WorkbookCellStyle::isEmpty() const
{
    return *this == WorkbookCellStyle{};
}

QString WorkbookCellStyle::key() const
{
    // The unit separator cannot appear in a font name or a number format.
    return QStringList{keyPart(fontName), keyPart(fontSize), keyPart(bold), keyPart(italic),
                       keyPart(underline), keyPart(fontColor), keyPart(fillColor),
                       keyPart(horizontal), keyPart(vertical), keyPart(wrapText),
                       keyPart(border), keyPart(numberFormat)}
        .join(QChar(0x1f));
}
