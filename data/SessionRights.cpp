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

} // namespace

void RequireRight(const QString& login, const QString& right)
{
    RequireRights(login, {right});
}

void RequireRights(const QString& login, const QStringList& rights)
{
    requireTransaction();
    QStringList wanted = rights;
    wanted.removeDuplicates();
    QVariantList values(wanted.cbegin(), wanted.cend());
    values.append(login);
    const QString held = wanted.isEmpty() ? QStringLiteral("0")
                                          : QStringLiteral("(SELECT COUNT(DISTINCT D.droit) FROM droits D "
                                                           "WHERE D.utilisateur = U.login AND D.droit IN (%1))")
                                                .arg(Placeholders(int(wanted.size())));
    const SqlResult account = KVDataModule->Year().run(
        QStringLiteral("SELECT U.etat, %1 AS holds FROM utilisateur U WHERE U.login = ? LOCK IN SHARE MODE")
            .arg(held),
        values);
    if (account.isEmpty() || account.text("etat") != QStringLiteral("1"))
        throw AppError(AccountDeactivated);
    if (account.value("holds").toInt() != wanted.size())
        throw AppError(RightWithdrawn);
}

void RequireCollectableFees(const QString& login, const QList<int>& idsFrais)
{
    requireTransaction();
    const QSet<int> wanted(idsFrais.cbegin(), idsFrais.cend());
    if (wanted.isEmpty())
        return;
    QVariantList values{login};
    for (int id : wanted)
        values.append(id);
    const SqlResult held = KVDataModule->Year().run(
        QStringLiteral("SELECT id_frais FROM auth_frais WHERE login_utilisateur = ? AND id_frais IN (%1) "
                       "LOCK IN SHARE MODE")
            .arg(Placeholders(int(wanted.size()))),
        values);
    if (held.size() != wanted.size())
        throw AppError(FeeWithdrawn);
}

} // namespace SessionRights
