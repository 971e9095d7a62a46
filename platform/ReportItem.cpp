/*
 * Holds one element of a report band: its kind, its rectangle in millimetres, its content (fixed
 * text, field, expression, system data or image) and its style. Every setter but setImageData
 * returns the item, so a layout declares an item in one chained statement.
 */
#include "platform/ReportItem.h"

#include <utility>

ReportItem::ReportItem(ReportItemKind kind, const QRectF& rectMm) : m_kind(kind), m_rect(rectMm) {}

ReportItem& ReportItem::setName(const QString& name)
{
    m_name = name;
    return *this;
}

ReportItem& ReportItem::setRect(const QRectF& rectMm)
{
    m_rect = rectMm;
    return *this;
}

// Moves the whole rectangle and keeps its size, whereas setRect replaces the size too.
ReportItem& ReportItem::moveTo(double left, double top)
{
    m_rect.moveTo(left, top);
    return *this;
}

// moveLeft keeps the width: an item at (10, 5) sized 40 by 8 moved to left 20 now ends at 60.
// QRectF::setLeft would instead have kept the right edge at 50 and narrowed the item.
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

// The left edge stays where it is; only the right edge moves.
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

ReportItem& ReportItem::setText(const QString& text)
{
    m_text = text;
    return *this;
}

ReportItem& ReportItem::setField(const QString& field)
{
    m_field = field;
    return *this;
}

ReportItem& ReportItem::setExpression(Expression expression)
{
    m_expression = std::move(expression);
    return *this;
}

ReportItem& ReportItem::setSystemData(ReportSystemData data)
{
    m_systemData = data;
    return *this;
}

ReportItem& ReportItem::setPrefix(const QString& prefix)
{
    m_prefix = prefix;
    return *this;
}

ReportItem& ReportItem::setMask(const QString& mask)
{
    m_mask = mask;
    return *this;
}

ReportItem& ReportItem::setImage(const QImage& image)
{
    m_image = image;
    return *this;
}

// Returns whether an image was decoded rather than the item, so it cannot be chained. Empty bytes
// and bytes that do not decode both leave a null image and return false.
bool ReportItem::setImageData(const QByteArray& bytes)
{
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    return !m_image.isNull();
}

ReportItem& ReportItem::clearImage()
{
    m_image = QImage();
    return *this;
}

ReportItem& ReportItem::setFont(const ReportFont& font)
{
    m_font = font;
    return *this;
}

ReportItem& ReportItem::setAlignment(Qt::Alignment alignment)
{
    // An alignment without a vertical part is centred vertically: Qt::AlignRight is kept as
    // AlignRight | AlignVCenter, while AlignRight | AlignTop stays as given.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    m_style.alignment = alignment;
    return *this;
}

ReportItem& ReportItem::setWordWrap(bool wrap)
{
    m_style.wordWrap = wrap;
    return *this;
}

ReportItem& ReportItem::setAutoStretch(bool stretch)
{
    m_autoStretch = stretch;
    // Stretching forces word wrap on; turning stretching off leaves wrap as it is and does not
    // switch it back off.
    if (stretch)
        m_style.wordWrap = true;
    return *this;
}

ReportItem& ReportItem::setFrame(ReportFrames sides, double widthMm)
{
    m_style.frame = sides;
    m_style.frameWidth = widthMm;
    return *this;
}

ReportItem& ReportItem::setColor(const QColor& color)
{
    m_style.color = color;
    return *this;
}

ReportItem& ReportItem::setBackground(const QColor& color)
{
    m_style.background = color;
    return *this;
}

ReportItem& ReportItem::setFill(const QColor& color)
{
    m_style.fill = color;
    return *this;
}

ReportItem& ReportItem::setPenWidth(double widthMm)
{
    m_style.penWidth = widthMm;
    return *this;
}

ReportItem& ReportItem::setPadding(double paddingMm)
{
    m_style.padding = paddingMm;
    return *this;
}

ReportItem& ReportItem::setRotation(double degrees)
{
    m_style.rotation = degrees;
    return *this;
}

ReportItem& ReportItem::setImageScaling(ReportImageScaling scaling)
{
    m_style.scaling = scaling;
    return *this;
}

ReportItem& ReportItem::setShape(ReportShape shape)
{
    m_style.shape = shape;
    return *this;
}

ReportItem& ReportItem::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

ReportItem& ReportItem::setBeforePrint(Hook hook)
{
    m_beforePrint = std::move(hook);
    return *this;
}

// Every kind except Image and Shape counts as text: Label, Field, Expression and SystemData.
bool ReportItem::isText() const
{
    return m_kind != ReportItemKind::Image && m_kind != ReportItemKind::Shape;
}
