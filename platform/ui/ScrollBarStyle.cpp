/*
 * A proxy style that repaints only scroll bars. The platform style draws the arrow buttons, then
 * the groove is filled light grey and the thumb a darker grey, which deepens under the mouse and
 * deepens further while held. Every other control is drawn by the wrapped style unchanged.
 */
#include "platform/ui/ScrollBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

const QColor track(240, 240, 240);
const QColor thumb(192, 192, 192);
const QColor thumbUnderMouse(166, 166, 166);
const QColor thumbHeld(128, 128, 128);

QColor thumbColor(const QStyleOptionSlider& bar)
{
    // Hover and press shade the thumb only while the slider is the active sub-control, so hovering
    // an arrow leaves the thumb plain.
    if (!(bar.activeSubControls & QStyle::SC_ScrollBarSlider))
        return thumb;
    if (bar.state & QStyle::State_Sunken)
        return thumbHeld;
    return bar.state & QStyle::State_MouseOver ? thumbUnderMouse : thumb;
}

} // namespace

// Without a base the proxy wraps the style the platform would have given.
ScrollBarStyle::ScrollBarStyle() = default;

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The arrows as the platform draws them; the track and the thumb our way.
    QStyleOptionSlider arrows(*bar);
    // The copy keeps only the arrow sub-controls, so the base style paints nothing where the track
    // and thumb go next.
    arrows.subControls &= SC_ScrollBarAddLine | SC_ScrollBarSubLine;
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    const QRect groove = subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove, widget);
    painter->fillRect(groove, track);
    // With no range to scroll, or when the bar is disabled, only the track is shown.
    if (bar->maximum <= bar->minimum || !(bar->state & State_Enabled))
        return;
    const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    // The thumb is inset two pixels on each long side and one at each end, so the track shows
    // around it.
    const QRect inset = bar->orientation == Qt::Vertical ? slider.adjusted(2, 1, -2, -1) : slider.adjusted(1, 2, -1, -2);
    painter->fillRect(inset, thumbColor(*bar));
}
