#pragma once

#include <QPixmap>

// The pictures the program carries itself (the others are files of the
// installation): the product's logo, the main window's picture and the stock
// picture that stands for a missing student photo.
QPixmap ProductLogoPicture();     // 292 x 117
QPixmap SplashPicture();          // 598 x 348
QPixmap MissingPhotoPicture();    // 160 x 160
