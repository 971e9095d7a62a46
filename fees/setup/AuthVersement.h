#pragma once

#include "data/RecordAsRead.h"

#include <QList>
#include <QString>

// The fees a user may collect (table auth_frais, one row per user and fee),
// in the year chosen at login.
class AuthVersement {
public:
    // Replaces the user's grants by the fees listed (none: he may collect
    // nothing), in one transaction of the data module, once the user and the
    // fees are locked; AppError after the rollback (one of them deleted
    // meanwhile, byLogin no longer allowed to touch his account, or any
    // failure) leaves his former grants. The account rule of the rights form
    // holds: byLogin, read as stored, is active and holds "Création des
    // utilisateurs", and the user holds no right byLogin lacks.
    static void Enregistrer(const QString& login, const QList<int>& idsFrais, const QString& byLogin);
    // The same from what the form read: another workstation's change to his
    // grants since (RecordChangedElsewhere) gets nothing written.
    static void Enregistrer(const RecordAsRead& lu, const QList<int>& idsFrais, const QString& byLogin);
    // The user with his grants, as the form reads them.
    static RecordAsRead Lire(const QString& login);
};
