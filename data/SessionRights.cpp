#include "data/SessionRights.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/AppError.h"

namespace SessionRights {

namespace {

void requireTransaction()
{
    // Without a transaction the shared lock would end with the statement.
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Les droits d'un utilisateur ne se vérifient que dans une transaction."));
}

} // namespace

void RequireRight(const QString& login, const QString& right)
{
    RequireRightAndReadFees(login, right, {});
}

QSet<int> RequireRightAndReadFees(const QString& login, const QString& right, const QList<int>& idsFrais)
{
    requireTransaction();
    const QSet<int> wanted(idsFrais.cbegin(), idsFrais.cend());
    QVariantList values{right};
    QString sql = QStringLiteral("SELECT U.etat, EXISTS (SELECT 1 FROM droits D WHERE D.utilisateur = U.login "
                                 "AND D.droit = ?) AS holds");
    if (wanted.isEmpty()) {
        sql += QStringLiteral(", NULL AS id_frais FROM utilisateur U");
    } else {
        // One row per fee he may collect among those asked, or one without.
        sql += QStringLiteral(", A.id_frais FROM utilisateur U LEFT JOIN auth_frais A "
                              "ON (A.login_utilisateur = U.login AND A.id_frais IN (%1))")
                   .arg(Placeholders(int(wanted.size())));
        for (int id : wanted)
            values.append(id);
    }
    values.append(login);
    const SqlResult account =
        KVDataModule->Year().run(sql + QStringLiteral(" WHERE U.login = ? LOCK IN SHARE MODE"), values);
    if (account.isEmpty() || account.text("etat") != QStringLiteral("1"))
        throw AppError(AccountDeactivated);
    if (account.value("holds").toInt() != 1)
        throw AppError(RightWithdrawn);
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
