#pragma once

#include <QString>
#include <QStringList>

// The rows of table droits of one user.
class UserRights {
public:
    // The user's keys in the order the table gives them, each once.
    static QStringList Load(const QString& login);
    // Replaces the user's rows by one row per key (in the caller's
    // transaction), once byLogin is found allowed to give them to him.
    static void Replace(const QString& login, const QStringList& rights, const QString& byLogin);
};
