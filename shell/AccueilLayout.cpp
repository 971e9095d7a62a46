/*
 * Computes main-window geometry: status panel widths and 15-pixel steps of the two scrolling
 * labels.
 */
#include "shell/AccueilLayout.h"

namespace {
constexpr int scrollStep = 15;
}

QList<int> StatusPanelWidths(int windowWidth)
{
    // Window width 1076 gives shared 345, so the widths are 395, 295, 265, 50.
    const int shared = (windowWidth - 385) / 2;
    return {shared + 50, shared - 50, 265, 50};
}

int NextLeftwardPosition(int left, int labelWidth, int windowWidth)
{
    left -= scrollStep;
    return left > SideShapeWidth - labelWidth ? left : windowWidth;
}

int NextRightwardPosition(int left, int labelWidth, int windowWidth)
{
    left += scrollStep;
    return left < windowWidth ? left : SideShapeWidth - labelWidth;
}
