#pragma once

class QWidget;

// Puts a window in the middle of its screen's free area (taskbars left out)
// once the window has its size. A window already shown is placed now; one not
// shown yet is placed as it appears, when its layout has given it its size,
// however many times this is asked before. A window larger than that area is
// brought down to it where its minimum size allows, and its upper left corner
// stays on the screen, so that its title bar and buttons remain in reach.
// A null window is ignored.
void CentreWindowWhenSized(QWidget* window);
