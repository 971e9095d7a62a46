#pragma once

#include "platform/report/ReportFont.h"

#include <QColor>
#include <QFlags>

enum class ReportItemKind { Label, Field, Expression, SystemData, Image, Shape };

// Whether an item of that kind prints a text (images and shapes do not).
inline bool IsTextKind(ReportItemKind kind)
{
    return kind != ReportItemKind::Image && kind != ReportItemKind::Shape;
}

enum class ReportShape { Rectangle, HorizontalLine, VerticalLine, Ellipse };
enum class ReportImageScaling { Stretch, KeepAspect };

// Sides of a frame drawn around an item or a band.
enum ReportFrameSide { ReportFrameNone = 0, ReportFrameLeft = 1, ReportFrameTop = 2, ReportFrameRight = 4,
                       ReportFrameBottom = 8, ReportFrameAll = 15 };
Q_DECLARE_FLAGS(ReportFrames, ReportFrameSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportFrames)

// How an item is drawn. Lengths are in millimetres.
struct ReportItemStyle {
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    // With wordWrap, a word wider than the line is broken inside it (the
    // others still break at blanks): the text fit's last step before cutting.
    bool breakWords = false;
    QColor color = Qt::black;      // text, lines and shape outlines
    QColor background;             // behind a text; none when invalid
    ReportFrames frame;            // sides drawn around a text
    double frameWidth = 0.2;
    double padding = 0.5;          // between a text and its left and right edges
    double rotation = 0.0;         // degrees, counterclockwise, around the item's centre
    ReportShape shape = ReportShape::Rectangle;
    double penWidth = 0.2;         // outline of shapes
    QColor fill;                   // inside of shapes; none when invalid
    ReportImageScaling scaling = ReportImageScaling::Stretch;
};
