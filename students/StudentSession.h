#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// What the student forms read of the logged-in user's context. The main window
// holds it; its commands hand a copy to the forms they open, since this layer
// cannot see the window.
struct StudentSession {
    QString Annee;               // the school year chosen at login
    QString Login;
    QStringList Droits;          // the user's right keys
    bool AnneeActive = false;
    bool CanEditArchive = false;
    bool NouveauVisible = false; // the main menu's new-student command is shown
    QPixmap Photo;               // stands for a missing student photo
    QPixmap Image1;              // second stock picture, shown for a refused file
    QPixmap ImageLogoModule;     // the product's logo, for documents of a school without its own

    bool HasRight(const QString& key) const { return Droits.contains(key); }
};
