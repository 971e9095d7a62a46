#pragma once

#include <QString>

class QWidget;

// "Charger les photos": the user picks a folder of bitmaps named by
// matricule, each is saved as its student's photo, and a summary tells how
// many were found and saved (an information when all, a warning when some,
// an error when none).
void ChargerLesPhotos(const QString& login, QWidget* parent);
