#pragma once

#include <QString>
#include <QStringList>

// The logged-in user's context as the forms read it. The main window holds it
// and hands a copy to the forms its commands open, since the layers below
// cannot see the window.
struct UserSession {
    QString Annee;               // the school year chosen at login, e.g. 2011/2012
    QString Login;               // the logged-in user, author of journal rows
    QStringList Droits;          // the user's right keys
    bool AnneeActive = false;    // the chosen year is the active one
    bool CanEditArchive = false; // the chosen year may be modified

    bool HasRight(const QString& key) const { return Droits.contains(key); }
};
