#include "shell/admin/UserRights.h"
#include "data/KVDataModuleU.h"
#include "shell/admin/AccountAuthority.h"

#include <QVariantList>

QStringList UserRights::Load(const QString& login)
{
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT droit FROM droits WHERE utilisateur = ? ORDER BY id"), {login});
    QStringList rights;
    for (const QVariant& droit : rows.column(QStringLiteral("droit"))) {
        if (!rights.contains(droit.toString()))
            rights.append(droit.toString());
    }
    return rights;
}

void UserRights::Replace(const QString& login, const QStringList& rights, const QString& byLogin)
{
    AccountAuthority::Check(byLogin, login, rights);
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
}
