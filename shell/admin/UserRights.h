#pragma once

#include "data/RecordAsRead.h"

#include <QString>
#include <QStringList>

// The rows of table droits of one user.
class UserRights {
public:
    // The user's keys in the order the table gives them, each once.
    static QStringList Load(const QString& login);
    // The user with his keys, as the rights form read them.
    static RecordAsRead Read(const QString& login);
    // Replaces the user's rows by one row per key (in the caller's
    // transaction), once the user is locked: one deleted meanwhile (AppError)
    // or whose keys another workstation changed since `read`
    // (RecordChangedElsewhere) gets nothing written, and nor does one byLogin
    // is not allowed to give these rights to.
    static void Replace(const RecordAsRead& read, const QStringList& rights, const QString& byLogin);
};
