/*
 * Builds, at construction, the extra columns and bound values of one SELECT that checks a login's
 * account inside the caller's transaction: its state, how many of the required rights it holds,
 * and which of the listed fee ids it may collect. readAndRequire runs that statement by itself,
 * while require checks a row the caller fetched with these columns. On an inactive account or a
 * missing right, require throws RuleRefusal. Otherwise it enters the WriteWall through the door
 * and returns the fee ids found.
 */
#include "data/AccountCheck.h"

#include "data/KVDataModuleU.h"
#include "data/RuleRefusal.h"
#include "data/SessionRights.h"
#include "platform/sql/AppError.h"
#include "platform/sql/WriteWall.h"

namespace {

// Outside a transaction the shared locks would end with the statement.
void requireTransaction()
{
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Les droits d'un utilisateur ne se vérifient que dans une transaction."));
}

} // namespace

AccountCheck::AccountCheck(WriteDoor door, const QString& login, QStringList rights, const QList<int>& idsFrais)
    : m_door(std::move(door))
{
    // Duplicates are removed so that m_rights can match COUNT(DISTINCT), e.g. {A, A, B} requires
    // 2.
    rights.removeDuplicates();
    m_rights = rights.size();
    // A locking read locks a subquery's rows only when the subquery says so.
    m_columns = QStringLiteral(", (SELECT U.etat FROM utilisateur U WHERE U.login = ? LOCK IN SHARE MODE) "
                               "AS compte_etat");
    m_values.append(login);
    // With no rights required, compte_droits is 0 and matches m_rights of 0.
    if (rights.isEmpty()) {
        m_columns += QStringLiteral(", 0 AS compte_droits");
    } else {
        m_columns += QStringLiteral(", (SELECT COUNT(DISTINCT D.droit) FROM droits D WHERE D.utilisateur = ? "
                                    "AND D.droit IN (%1)) AS compte_droits")
                         .arg(Placeholders(int(rights.size())));
        m_values.append(login);
        m_values.append(QVariantList(rights.cbegin(), rights.cend()));
    }
    // The set drops repeated fee ids, and its size sets both the placeholders and the values
    // appended below.
    const QSet<int> fees(idsFrais.cbegin(), idsFrais.cend());
    if (fees.isEmpty()) {
        // A NULL column reads as empty text, so require collects no fee ids.
        m_columns += QStringLiteral(", NULL AS compte_frais");
        return;
    }
    m_columns += QStringLiteral(", (SELECT GROUP_CONCAT(A.id_frais) FROM auth_frais A WHERE A.login_utilisateur = ? "
                                "AND A.id_frais IN (%1) LOCK IN SHARE MODE) AS compte_frais")
                     .arg(Placeholders(int(fees.size())));
    m_values.append(login);
    for (int id : fees)
        m_values.append(id);
}

QSet<int> AccountCheck::readAndRequire() const
{
    requireTransaction();
    return require(KVDataModule->Year().run(QStringLiteral("SELECT 1 AS compte") + m_columns, m_values));
}

QSet<int> AccountCheck::require(const SqlResult& row) const
{
    requireTransaction();
    // An empty result, or any state other than "1", counts as a deactivated account.
    if (row.isEmpty() || row.text("compte_etat") != QStringLiteral("1"))
        throw RuleRefusal(SessionRights::AccountDeactivated);
    if (row.value("compte_droits").toInt() != m_rights)
        throw RuleRefusal(SessionRights::RightWithdrawn);
    QSet<int> collectable;
    // GROUP_CONCAT gives ids such as "3,7", read as {3, 7}.
    for (const QString& id : row.text("compte_frais").split(QLatin1Char(','), Qt::SkipEmptyParts))
        collectable.insert(id.toInt());
    // The account holds what the save needs, and stays so until the
    // transaction ends (its row is share-locked): the save may write.
    WriteWall::Enter(KVDataModule->Year().connectionName(), m_door);
    return collectable;
}
