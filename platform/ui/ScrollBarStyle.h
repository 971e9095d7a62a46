#pragma once

#include <QProxyStyle>

// The program's style: the platform's own, except that a scroll bar's thumb
// is drawn darker than its track. The default look draws a light thumb on a
// darker track, and staff used to the usual desktop read the large dark part
// as the thumb: at the bottom while the list shows its top, and climbing as
// they scroll down. Installed once on the application by the program.
class ScrollBarStyle : public QProxyStyle {
public:
    ScrollBarStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
