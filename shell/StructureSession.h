#pragma once

#include <QString>
#include <QStringList>

// What the school-structure forms take from the logged-in session: the year
// they work on, who writes the journal rows, and what the user may change.
struct StructureSession {
    QString annee;               // chosen school year, e.g. 2011/2012
    QString login;               // journal rows are written in this name
    bool canEditArchive = false; // the chosen year may be modified
    bool anneeActive = false;    // the chosen year is the active one
    QStringList droits;          // the user's right keys

    bool hasRight(const QString& key) const { return droits.contains(key); }
};
