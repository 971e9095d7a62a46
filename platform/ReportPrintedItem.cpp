/*
 * Names a printed item's kind with a short lowercase word. Shape items are named by their shape
 * instead.
 */
#include "platform/ReportPrintedItem.h"

QString ReportPrintedItem::kindName() const
{
    switch (kind) {
    case ReportItemKind::Label: return QStringLiteral("label");
    case ReportItemKind::Field: return QStringLiteral("field");
    case ReportItemKind::Expression: return QStringLiteral("expression");
    case ReportItemKind::SystemData: return QStringLiteral("system");
    case ReportItemKind::Image: return QStringLiteral("image");
    // Shapes leave this switch and are named by style.shape below; a value that no case covers
    // gives an empty string.
    case ReportItemKind::Shape: break;
    }
    switch (style.shape) {
    case ReportShape::Rectangle: return QStringLiteral("rectangle");
    case ReportShape::HorizontalLine: return QStringLiteral("hline");
    case ReportShape::VerticalLine: return QStringLiteral("vline");
    case ReportShape::Ellipse: return QStringLiteral("ellipse");
    }
    return {};
}
