#pragma once

#include "platform/report/ReportItemStyle.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class ReportContext;

// What a system-data item prints.
enum class ReportSystemData {
    DetailNumber,       // the record's number in its band, from 1
    PageNumber,
    PageCount,
    PageNumberOfCount,  // "2/5"
    Date,               // dd/mm/yyyy
    Time,               // hh:mm
    DateTime            // dd/mm/yyyy hh:mm
};

// One printed element of a band: a label, a data field, an expression, system
// data, an image or a shape. Its rectangle is in millimetres from the band's
// upper left corner.
//
// An item is a design object: what a before-print hook changes (text, place,
// visibility) stays changed for the following prints of the band, as on the
// report forms the layouts come from. text() is the label's caption, and for
// the other texts the value being printed (computed again at each print, before
// the item's hook runs).
class ReportItem {
public:
    using Expression = std::function<QVariant(const ReportContext& context)>;
    using Hook = std::function<void(ReportItem& item, ReportContext& context)>;

    ReportItem(ReportItemKind kind, const QRectF& rectMm);
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;

    ReportItemKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    ReportItem& setName(const QString& name);

    // Geometry, in millimetres within the band.
    const QRectF& rect() const { return m_rect; }
    ReportItem& setRect(const QRectF& rectMm);
    ReportItem& moveTo(double left, double top);
    ReportItem& setLeft(double left);
    ReportItem& setTop(double top);
    ReportItem& setWidth(double width);
    ReportItem& setHeight(double height);

    // Content.
    const QString& text() const { return m_text; }
    ReportItem& setText(const QString& text);
    const QString& field() const { return m_field; }
    ReportItem& setField(const QString& field);
    const Expression& expression() const { return m_expression; }
    ReportItem& setExpression(Expression expression);
    ReportSystemData systemData() const { return m_systemData; }
    ReportItem& setSystemData(ReportSystemData data);
    // Text printed before system data ("Imprimé le ").
    const QString& prefix() const { return m_prefix; }
    ReportItem& setPrefix(const QString& prefix);
    // Display mask of fields, expressions and dates (see ReportMask).
    const QString& mask() const { return m_mask; }
    ReportItem& setMask(const QString& mask);
    const QImage& image() const { return m_image; }
    ReportItem& setImage(const QImage& image);
    // Loads a picture from its stored bytes (BMP, JPEG, PNG); false when they
    // hold no picture, which leaves the item empty.
    bool setImageData(const QByteArray& bytes);
    ReportItem& clearImage();

    // Style.
    const ReportItemStyle& style() const { return m_style; }
    // The item's own font; without one it prints in the report's font.
    const std::optional<ReportFont>& font() const { return m_font; }
    ReportItem& setFont(const ReportFont& font);
    ReportItem& setAlignment(Qt::Alignment alignment);
    ReportItem& setWordWrap(bool wrap = true);
    // The height follows the text (wrapped to the width); the band grows with it.
    bool autoStretch() const { return m_autoStretch; }
    ReportItem& setAutoStretch(bool stretch = true);
    // A stretching text grows to that many lines of its font at most (0: no
    // limit); a longer one is fitted to that height like any other text.
    int maxLines() const { return m_maxLines; }
    ReportItem& setMaxLines(int lines);
    // The smallest size its text may be set in to fit its box (see
    // ReportTextFit); 0 (the default) is the readable floor of every report.
    double shrinkToFit() const { return m_shrinkToFit; }
    ReportItem& setShrinkToFit(double smallestPointSize);
    ReportItem& setFrame(ReportFrames sides, double widthMm = 0.2);
    ReportItem& setColor(const QColor& color);
    ReportItem& setBackground(const QColor& color);
    ReportItem& setFill(const QColor& color);
    ReportItem& setPenWidth(double widthMm);
    ReportItem& setPadding(double paddingMm);
    ReportItem& setRotation(double degrees);
    ReportItem& setImageScaling(ReportImageScaling scaling);
    ReportItem& setShape(ReportShape shape);

    bool isVisible() const { return m_visible; }
    ReportItem& setVisible(bool visible);

    // Runs each time the item is about to print, after its text is computed.
    const Hook& beforePrint() const { return m_beforePrint; }
    ReportItem& setBeforePrint(Hook hook);

    bool isText() const;

private:
    ReportItemKind m_kind;
    QString m_name;
    QRectF m_rect;
    QString m_text;
    QString m_field;
    Expression m_expression;
    ReportSystemData m_systemData = ReportSystemData::DetailNumber;
    QString m_prefix;
    QString m_mask;
    QImage m_image;
    ReportItemStyle m_style;
    std::optional<ReportFont> m_font;
    bool m_autoStretch = false;
    int m_maxLines = 0;
    double m_shrinkToFit = 0.0;
    bool m_visible = true;
    Hook m_beforePrint;
};
