#pragma once

#include "data/UserSession.h"

#include <QPixmap>

// What the student forms read of the logged-in user's context, with the
// pictures and menu state of the main window they also need.
struct StudentSession : UserSession {
    bool NouveauVisible = false; // the main menu's new-student command is shown
    QPixmap Photo;               // stands for a missing student photo
    QPixmap Image1;              // second stock picture, shown for a refused file
    QPixmap ImageLogoModule;     // the product's logo, for documents of a school without its own
};
