#pragma once

#include <QList>

// Geometry rules of the main window, kept apart from the widgets so they can be checked.

// Width of the shape along the left edge that holds the side buttons.
constexpr int SideShapeWidth = 130;

// Widths of the four status panels for a window width: the establishment and
// the user share what the date (265) and the time (50) leave.
QList<int> StatusPanelWidths(int windowWidth);

// One tick of the establishment line, which runs to the left and comes back
// from the right edge once it has passed behind the side shape.
int NextLeftwardPosition(int left, int labelWidth, int windowWidth);

// One tick of the mottos line, which runs to the right and comes back from
// behind the side shape once it has left the window.
int NextRightwardPosition(int left, int labelWidth, int windowWidth);
