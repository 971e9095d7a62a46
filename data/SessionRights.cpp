#include "data/SessionRights.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/AppError.h"

#include <QSet>

namespace SessionRights {

namespace {

void requireTransaction()
{
    // Without a transaction the shared lock would end with the statement.
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Les droits d'un utilisateur ne se vérifient que dans une transaction."));
}

// The account's state, how many of the rights it holds and, when fees are
// asked, one row per fee among them that it may collect (or one row without):
// one statement, the account's row and those fees' rows held in share mode.
SqlResult readAccount(const QString& login, QStringList rights, const QSet<int>& fees)
{
    requireTransaction();
    rights.removeDuplicates();
    QVariantList values(rights.cbegin(), rights.cend());
    const QString held = rights.isEmpty() ? QStringLiteral("0")
                                          : QStringLiteral("(SELECT COUNT(DISTINCT D.droit) FROM droits D "
                                                           "WHERE D.utilisateur = U.login AND D.droit IN (%1))")
                                                .arg(Placeholders(int(rights.size())));
    QString sql = QStringLiteral("SELECT U.etat, %1 AS holds").arg(held);
    if (fees.isEmpty()) {
        sql += QStringLiteral(", NULL AS id_frais FROM utilisateur U");
    } else {
        sql += QStringLiteral(", A.id_frais FROM utilisateur U LEFT JOIN auth_frais A "
                              "ON (A.login_utilisateur = U.login AND A.id_frais IN (%1))")
                   .arg(Placeholders(int(fees.size())));
        for (int id : fees)
            values.append(id);
    }
    values.append(login);
    const SqlResult account =
        KVDataModule->Year().run(sql + QStringLiteral(" WHERE U.login = ? LOCK IN SHARE MODE"), values);
    if (account.isEmpty() || account.text("etat") != QStringLiteral("1"))
        throw AppError(AccountDeactivated);
    if (account.value("holds").toInt() != rights.size())
        throw AppError(RightWithdrawn);
    return account;
}

} // namespace

void RequireRight(const QString& login, const QString& right)
{
    readAccount(login, {right}, {});
}

void RequireRights(const QString& login, const QStringList& rights)
{
    readAccount(login, rights, {});
}

QSet<int> RequireRightAndReadFees(const QString& login, const QString& right, const QList<int>& idsFrais)
{
    const SqlResult account = readAccount(login, {right}, QSet<int>(idsFrais.cbegin(), idsFrais.cend()));
    QSet<int> collectable;
    for (const QVariant& id : account.column("id_frais"))
        if (!id.isNull())
            collectable.insert(id.toInt());
    return collectable;
}

void RequireCollectable(const QSet<int>& collectable, const QList<int>& idsFrais)
{
    for (int id : idsFrais)
        if (!collectable.contains(id))
            throw AppError(FeeWithdrawn);
}

} // namespace SessionRights
