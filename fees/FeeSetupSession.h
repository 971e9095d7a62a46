#pragma once

#include <QString>
#include <QStringList>

// What the fee set-up forms read of the logged-in user's context. The main
// window holds it and hands a copy to the forms its commands open, since this
// layer cannot see the window.
struct FeeSetupSession {
    QString Annee;               // the school year chosen at login
    QString Login;               // the logged-in user, author of journal rows
    QStringList Droits;          // the user's right keys
    bool AnneeActive = false;    // the chosen year is the active one
    bool CanEditArchive = false; // the chosen year may be modified
};
