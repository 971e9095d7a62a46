#include "data/AccountAuthority.h"
#include "data/KVDataModuleU.h"
#include "data/RecordLock.h"
#include "data/RightsCatalogue.h"
#include "platform/sql/AppError.h"

namespace {

// The rights as the rights form shows them, for a message: the first few of
// them, since an administrator holds about ninety.
QString captionsOf(const QStringList& keys)
{
    constexpr int shown = 3;
    QStringList captions;
    for (const QString& key : keys.mid(0, shown)) {
        QString caption = key;
        for (const RightBox& box : RightBoxes()) {
            if (box.key == key) {
                caption = box.caption;
                break;
            }
        }
        captions.append(QStringLiteral("\"") + caption + QStringLiteral("\""));
    }
    if (keys.size() > shown)
        captions.append(QStringLiteral("..."));
    return captions.join(QStringLiteral(", "));
}

} // namespace

QStringList AccountAuthority::StoredRights(const QString& login)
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

QStringList AccountAuthority::Missing(const QStringList& held, const QStringList& wanted)
{
    QStringList missing;
    for (const QString& key : wanted) {
        if (!held.contains(key) && !missing.contains(key))
            missing.append(key);
    }
    return missing;
}

std::optional<QString> AccountAuthority::Refusal(const QString& actor, const QString& target,
                                                 const QStringList& given)
{
    return refusal(actor, target, given, false);
}

void AccountAuthority::Check(const QString& actor, const QString& target, const QStringList& given)
{
    if (const auto refused = refusal(actor, target, given, true))
        throw AppError(*refused);
}

void AccountAuthority::CheckCreation(const QString& actor)
{
    // No account is named: only the actor's own standing counts.
    Check(actor, QString());
}

void AccountAuthority::Lock(const QString& actor, const QString& target)
{
    KVDataModule->Year().run(QStringLiteral("SELECT login FROM utilisateur WHERE login IN (?, ?) FOR UPDATE"),
                             {actor, target});
}

void AccountAuthority::KeepAnotherManager(const QString& target)
{
    // Only an account that can log in manages anything: a teacher's account
    // is refused at the login form, whatever rights it holds.
    const SqlResult holders = KVDataModule->Year().run(
        QStringLiteral("SELECT U.login = ? AS is_target FROM utilisateur U\n"
                       "INNER JOIN droits D ON D.utilisateur = U.login AND D.droit = ?\n"
                       "WHERE U.etat = ? AND U.is_enseignant <> ? ORDER BY U.login FOR UPDATE"),
        {target, ManagingRight, ActiveState, TeacherAccount});
    bool targetHolds = false;
    bool anotherHolds = false;
    for (int row = 0; row < holders.size(); ++row)
        (holders.value(row, "is_target").toInt() == 1 ? targetHolds : anotherHolds) = true;
    if (targetHolds && !anotherHolds)
        throw AppError(LastManagerRefusal);
}

std::optional<QString> AccountAuthority::refusal(const QString& actor, const QString& target,
                                                 const QStringList& given, bool lock)
{
    // One statement locks both rows in the key's order, so that two
    // administrators changing each other's accounts cannot cross. The server
    // compares the logins as it compares them everywhere else.
    const SqlResult accounts = KVDataModule->Year().run(
        QStringLiteral("SELECT login = ? AS is_actor, login = ? AS is_target, etat FROM utilisateur "
                       "WHERE login IN (?, ?)")
            + (lock ? QStringLiteral(" FOR UPDATE") : QString()),
        {actor, target, actor, target});
    bool actorActive = false;
    bool targetFound = false;
    for (int row = 0; row < accounts.size(); ++row) {
        if (accounts.value(row, "is_actor").toInt() == 1)
            actorActive = accounts.text(row, "etat") == ActiveState;
        if (accounts.value(row, "is_target").toInt() == 1)
            targetFound = true;
    }
    if (!actorActive)
        return QStringLiteral("Votre compte n'est plus actif : l'opération est refusée.");
    const bool creation = target.isEmpty();
    if (!creation && !targetFound)
        return RecordLock::DeletedElsewhere(QStringLiteral("Cet utilisateur"));

    const QStringList held = StoredRights(actor);
    if (!held.contains(ManagingRight))
        return QStringLiteral("Vous n'avez plus le droit de gérer les utilisateurs : l'opération est refusée.");
    if (creation)
        return std::nullopt;
    if (const QStringList lacked = Missing(held, StoredRights(target)); !lacked.isEmpty())
        return QStringLiteral("L'utilisateur ") + target
               + QStringLiteral(" détient des droits que vous n'avez pas (") + captionsOf(lacked)
               + QStringLiteral(") : vous ne pouvez pas modifier son compte.");
    if (const QStringList lacked = Missing(held, given); !lacked.isEmpty())
        return QStringLiteral("Vous ne pouvez pas attribuer un droit que vous ne détenez pas : ")
               + captionsOf(lacked) + QStringLiteral(".");
    return std::nullopt;
}
