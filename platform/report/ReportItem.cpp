/*
 * Implements the setters of a report item. Most hand the item and the new value to AssignChained
 * and return the item by reference, so calls chain, as in item.setText(...).setFont(...). Geometry
 * setters act directly on the millimetre rectangle. Two setters enforce coupled rules: alignment
 * always gains a vertical part, and turning auto-stretch on switches word wrap on. setImageData
 * returns whether decoding succeeded instead of the item.
 */
#include "platform/report/ReportItem.h"
#include "platform/report/ChainedSetter.h"

#include <utility>

ReportItem::ReportItem(ReportItemKind kind, const QRectF& rectMm) : m_kind(kind), m_rect(rectMm) {}

ReportItem& ReportItem::setName(const QString& name) { return AssignChained(*this, m_name, name); }

// ---- geometry

ReportItem& ReportItem::setRect(const QRectF& rectMm) { return AssignChained(*this, m_rect, rectMm); }

// Moves the rectangle without resizing it. setLeft and setTop below likewise use QRectF::moveLeft
// and moveTop, so the width and height stay the same.
ReportItem& ReportItem::moveTo(double left, double top)
{
    m_rect.moveTo(left, top);
    return *this;
}

ReportItem& ReportItem::setLeft(double left)
{
    m_rect.moveLeft(left);
    return *this;
}

ReportItem& ReportItem::setTop(double top)
{
    m_rect.moveTop(top);
    return *this;
}

// The top-left corner stays fixed; only the right edge moves, and setHeight below moves only the
// bottom edge.
ReportItem& ReportItem::setWidth(double width)
{
    m_rect.setWidth(width);
    return *this;
}

ReportItem& ReportItem::setHeight(double height)
{
    m_rect.setHeight(height);
    return *this;
}

// ---- content

ReportItem& ReportItem::setText(const QString& text) { return AssignChained(*this, m_text, text); }
ReportItem& ReportItem::setField(const QString& field) { return AssignChained(*this, m_field, field); }
ReportItem& ReportItem::setPrefix(const QString& prefix) { return AssignChained(*this, m_prefix, prefix); }
ReportItem& ReportItem::setMask(const QString& mask) { return AssignChained(*this, m_mask, mask); }
ReportItem& ReportItem::setImage(const QImage& image) { return AssignChained(*this, m_image, image); }
ReportItem& ReportItem::clearImage() { return AssignChained(*this, m_image, QImage()); }

ReportItem& ReportItem::setExpression(Expression expression)
{
    return AssignChained(*this, m_expression, std::move(expression));
}

ReportItem& ReportItem::setSystemData(ReportSystemData data)
{
    return AssignChained(*this, m_systemData, data);
}

bool ReportItem::setImageData(const QByteArray& bytes)
{
    // Empty bytes skip decoding. QImage::fromData detects the format from the bytes themselves. A
    // failed decode stores a null image that replaces any earlier picture, hence the false result.
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    return !m_image.isNull();
}

// ---- style

ReportItem& ReportItem::setFont(const ReportFont& font) { return AssignChained(*this, m_font, font); }
ReportItem& ReportItem::setWordWrap(bool wrap) { return AssignChained(*this, m_style.wordWrap, wrap); }
ReportItem& ReportItem::setColor(const QColor& color) { return AssignChained(*this, m_style.color, color); }
ReportItem& ReportItem::setFill(const QColor& color) { return AssignChained(*this, m_style.fill, color); }
ReportItem& ReportItem::setShape(ReportShape shape) { return AssignChained(*this, m_style.shape, shape); }
ReportItem& ReportItem::setPenWidth(double widthMm) { return AssignChained(*this, m_style.penWidth, widthMm); }
ReportItem& ReportItem::setPadding(double paddingMm) { return AssignChained(*this, m_style.padding, paddingMm); }
ReportItem& ReportItem::setRotation(double degrees) { return AssignChained(*this, m_style.rotation, degrees); }

ReportItem& ReportItem::setBackground(const QColor& color)
{
    return AssignChained(*this, m_style.background, color);
}

ReportItem& ReportItem::setImageScaling(ReportImageScaling scaling)
{
    return AssignChained(*this, m_style.scaling, scaling);
}

ReportItem& ReportItem::setAlignment(Qt::Alignment alignment)
{
    // Horizontal-only alignment such as Qt::AlignRight becomes AlignRight|AlignVCenter, matching
    // the style's default vertical centring. An explicit AlignTop or AlignBottom is kept.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    return AssignChained(*this, m_style.alignment, alignment);
}

ReportItem& ReportItem::setAutoStretch(bool stretch)
{
    m_autoStretch = stretch;
    // Stretching forces wrap because the height is measured from text wrapped to the width.
    // Turning stretch off leaves wrap as it was.
    if (stretch)
        m_style.wordWrap = true;
    return *this;
}

ReportItem& ReportItem::setMaxLines(int lines) { return AssignChained(*this, m_maxLines, lines); }

ReportItem& ReportItem::setShrinkToFit(double smallestPointSize)
{
    m_shrinkToFit = smallestPointSize;
    return *this;
}

ReportItem& ReportItem::setFrame(ReportFrames sides, double widthMm)
{
    m_style.frame = sides;
    m_style.frameWidth = widthMm;
    return *this;
}

// ---- printing

ReportItem& ReportItem::setVisible(bool visible) { return AssignChained(*this, m_visible, visible); }

ReportItem& ReportItem::setBeforePrint(Hook hook)
{
    return AssignChained(*this, m_beforePrint, std::move(hook));
}

// Decided by kind alone, so an image or shape item is never text, even after setText.
bool ReportItem::isText() const
{
    return IsTextKind(m_kind);
}
