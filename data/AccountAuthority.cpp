#include "data/AccountAuthority.h"
#include "data/KVDataModuleU.h"
#include "data/RecordLock.h"
#include "data/RightsCatalogue.h"
#include "platform/sql/AppError.h"

namespace {

// The first `shown` rights as the rights form shows them, quoted.
QStringList quotedCaptions(const QStringList& keys, int shown)
{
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
    return captions;
}

// The rights for a message: the first few of them, since an administrator
// holds about ninety.
QString captionsOf(const QStringList& keys)
{
    constexpr int shown = 3;
    QStringList captions = quotedCaptions(keys, shown);
    if (keys.size() > shown)
        captions.append(QStringLiteral("..."));
    return captions.join(QStringLiteral(", "));
}

// The rights for a message that names them, the first dozen by their
// captions and the others counted: a message box stays readable.
QString namedRights(const QStringList& keys)
{
    constexpr int named = 12;
    QStringList captions = quotedCaptions(keys, named);
    if (keys.size() > named)
        captions.append(QStringLiteral("et %1 autres").arg(keys.size() - named));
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

QStringList AccountAuthority::RightsOfThoseWhoLogIn(bool locking)
{
    const SqlResult held = KVDataModule->Year().run(
        QStringLiteral("SELECT D.droit FROM droits D\n"
                       "INNER JOIN utilisateur U ON U.login = D.utilisateur\n"
                       "WHERE U.etat = ? AND U.is_enseignant <> ? ORDER BY U.login, D.id")
            + (locking ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
        {ActiveState, TeacherAccount});
    QStringList rights;
    for (const QVariant& droit : held.column(QStringLiteral("droit"))) {
        if (!rights.contains(droit.toString()))
            rights.append(droit.toString());
    }
    return rights;
}

void AccountAuthority::KeepEveryRightHeld(const QStringList& heldBefore)
{
    // In the order of the rights form, so that the message names them as the
    // user sees them.
    const QStringList heldNow = RightsOfThoseWhoLogIn(true);
    QStringList lost;
    for (const RightBox& box : RightBoxes()) {
        if (heldBefore.contains(box.key) && !heldNow.contains(box.key) && !lost.contains(box.key))
            lost.append(box.key);
    }
    for (const QString& key : Missing(heldNow, heldBefore)) {
        if (!lost.contains(key))
            lost.append(key);
    }
    if (!lost.isEmpty())
        throw AppError(LeftWithoutHolder(lost));
}

QString AccountAuthority::LeftWithoutHolder(const QStringList& keys)
{
    return QStringLiteral("Aucun autre compte actif pouvant se connecter (les comptes enseignants ne le peuvent pas) "
                          "ne détient %1 : %2. Un droit n'est donné que par un compte qui le détient ; sans "
                          "titulaire, plus personne ne pourrait l'exercer ni le donner. Donnez d'abord ces droits "
                          "à un autre compte actif. Rien n'a été enregistré.")
        .arg(keys.size() == 1 ? QStringLiteral("ce droit") : QStringLiteral("ces %1 droits").arg(keys.size()),
             namedRights(keys));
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
