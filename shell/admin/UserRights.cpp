#include "shell/admin/UserRights.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/AccountAuthority.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"

#include <QVariantList>

QStringList UserRights::Load(const QString& login)
{
    return AccountAuthority::StoredRights(login);
}

RecordAsRead UserRights::Read(const QString& login)
{
    // His keys as one column, in one order: another workstation's change to
    // them changes the user as read.
    return RecordAsRead::Read(SchoolRecord::User(login),
                              {QStringLiteral("(SELECT GROUP_CONCAT(D.droit ORDER BY D.droit SEPARATOR ',') "
                                              "FROM droits D WHERE D.utilisateur = utilisateur.login)")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("les droits de cet utilisateur")));
}

void UserRights::Replace(const RecordAsRead& read, const QStringList& rights, const QString& byLogin)
{
    SaveCall(Write::AccountRights, byLogin).Run([&](GuardedWrite& door) {
        const QString login = read.key().toString();
        // Both accounts locked first, in one statement and in the key's order (the
        // door does it): the target's row alone first would cross another
        // administrator locking ours then his. His rights are then compared with
        // those read, under that lock.
        door.OnAccount(login, rights).Replacing(read).Enter();
        const SqlRunner year = KVDataModule->Year();
        year.run(QStringLiteral("DELETE FROM droits WHERE utilisateur = ?"), {login});
        QStringList rows;
        QVariantList values;
        QStringList written;
        for (const QString& right : rights) {
            if (written.contains(right))
                continue;
            written.append(right);
            rows.append(QStringLiteral("(?, ?)"));
            values << right << login;
        }
        if (!rows.isEmpty())
            year.run(QStringLiteral("INSERT INTO droits (droit, utilisateur) VALUES ") + rows.join(", "),
                     values);
    });
}
