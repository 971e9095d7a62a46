/*
 * Decides whether one account may change another, from rights and states as stored now in the year
 * database. Refusal and Check share refusal, which reads both accounts' rows in one statement,
 * locked when Check calls it. It requires the actor to be active and to hold the managing right.
 * It then refuses when the target holds a right the actor lacks, or when the given rights include
 * one the actor lacks. GivableRights collects the rights held by active, non-teacher holders of
 * the managing right, and KeepEveryRightGivable compares that set before and after a save,
 * refusing with the rights lost.
 */
#include "data/AccountAuthority.h"
#include "data/KVDataModuleU.h"
#include "data/RecordLock.h"
#include "data/RightsCatalogue.h"
#include "data/RuleRefusal.h"
#include "data/text/FewNamed.h"
#include "platform/sql/AppError.h"

namespace {

// The first `shown` rights as the rights form shows them, quoted.
QStringList quotedCaptions(const QStringList& keys, int shown)
{
    // A key with no matching RightBox is shown as the raw key; mid with a count past the list's
    // size yields the whole list.
    QStringList captions;
    for (const QString& key : keys.mid(0, shown)) {
        QString caption = key;
        // Each key is looked up by a linear scan of RightBoxes, and the first box with that key
        // gives the caption.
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
    // With five lacked rights, for example, the result is three quoted captions followed by "...".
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
    // FewNamed receives every key's quoted caption and the limit of twelve, and decides how the
    // remainder appears.
    return FewNamed(quotedCaptions(keys, int(keys.size())), named).join(QStringLiteral(", "));
}

} // namespace

QStringList AccountAuthority::StoredRights(const QString& login)
{
    // Ordering by id keeps the rights in the order their rows were stored.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT droit FROM droits WHERE utilisateur = ? ORDER BY id"), {login});
    QStringList rights;
    for (const QVariant& droit : rows.column(QStringLiteral("droit"))) {
        // A right stored in two rows appears once, at its first position.
        if (!rights.contains(droit.toString()))
            rights.append(droit.toString());
    }
    return rights;
}

QStringList AccountAuthority::Missing(const QStringList& held, const QStringList& wanted)
{
    QStringList missing;
    // The result follows wanted's order, e.g. held {A} and wanted {B, A, B} give {B}.
    for (const QString& key : wanted) {
        if (!held.contains(key) && !missing.contains(key))
            missing.append(key);
    }
    return missing;
}

std::optional<QString> AccountAuthority::Refusal(const QString& actor, const QString& target,
                                                 const QStringList& given)
{
    // No lock is taken, so the answer may no longer hold by the time of a later write.
    return refusal(actor, target, given, false);
}

void AccountAuthority::Check(const QString& actor, const QString& target, const QStringList& given)
{
    // Passing true adds FOR UPDATE, so both account rows stay locked until the caller's
    // transaction ends.
    if (const auto refused = refusal(actor, target, given, true))
        throw RuleRefusal(*refused);
}

// An empty target makes refusal skip the target's existence and rights tests, returning after the
// managing-right test.
void AccountAuthority::CheckCreation(const QString& actor)
{
    // No account is named: only the actor's own standing counts.
    Check(actor, QString());
}

void AccountAuthority::Lock(const QString& actor, const QString& target)
{
    // The result is discarded: the statement runs only for the row locks it takes.
    KVDataModule->Year().run(QStringLiteral("SELECT login FROM utilisateur WHERE login IN (?, ?) FOR UPDATE"),
                             {actor, target});
}

QStringList AccountAuthority::GivableRights(bool locking)
{
    // Each holder's rows are read through his managing right's row: a change
    // withdrawing that right, or his account, waits for us or we for it.
    const SqlResult held = KVDataModule->Year().run(
        QStringLiteral("SELECT D.droit FROM utilisateur U\n"
                       "INNER JOIN droits M ON M.utilisateur = U.login AND M.droit = ?\n"
                       "INNER JOIN droits D ON D.utilisateur = U.login\n"
                       "WHERE U.etat = ? AND U.is_enseignant <> ? ORDER BY U.login, D.id")
            + (locking ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
        {ManagingRight, ActiveState, TeacherAccount});
    // Rows come ordered by login, then by D.id, so a right takes the position where its first
    // holder in login order lists it.
    QStringList rights;
    for (const QVariant& droit : held.column(QStringLiteral("droit"))) {
        if (!rights.contains(droit.toString()))
            rights.append(droit.toString());
    }
    return rights;
}

void AccountAuthority::KeepEveryRightGivable(const QStringList& givableBefore)
{
    // In the order of the rights form, so that the message names them as the
    // user sees them.
    const QStringList givableNow = GivableRights(true);
    QStringList lost;
    // This pass names the lost rights in the rights form's order; the next pass adds lost keys
    // that have no RightBox, in givableBefore's order.
    for (const RightBox& box : RightBoxes()) {
        if (givableBefore.contains(box.key) && !givableNow.contains(box.key) && !lost.contains(box.key))
            lost.append(box.key);
    }
    for (const QString& key : Missing(givableNow, givableBefore)) {
        if (!lost.contains(key))
            lost.append(key);
    }
    // E.g. givable before {A, B} and now {A} gives lost {B}, and the save is refused.
    if (!lost.isEmpty())
        throw RuleRefusal(LeftWithoutHolder(lost));
}

QString AccountAuthority::LeftWithoutHolder(const QStringList& keys)
{
    // With three keys, for example, the message reads "ces 3 droits", "les redonner", "ces droits"
    // and "gardez-les".
    const bool one = keys.size() == 1;
    return QStringLiteral("Aucun autre compte actif pouvant se connecter et gérer les utilisateurs (droit "
                          "\"Création des utilisateurs\") ne détient %1 : %2. Un droit n'est donné que par un "
                          "compte qui le détient et gère les utilisateurs ; sans un tel compte, plus personne ne "
                          "pourrait %3. Donnez d'abord %4 à un autre compte actif qui détient \"Création des "
                          "utilisateurs\", ou gardez-%5. Rien n'a été enregistré.")
        .arg(one ? QStringLiteral("ce droit") : QStringLiteral("ces %1 droits").arg(keys.size()), namedRights(keys),
             one ? QStringLiteral("le redonner") : QStringLiteral("les redonner"),
             one ? QStringLiteral("ce droit") : QStringLiteral("ces droits"),
             one ? QStringLiteral("le") : QStringLiteral("les"));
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
    // If the actor's row is absent, actorActive stays false, so a missing actor gets the
    // inactive-account message.
    bool actorActive = false;
    bool targetFound = false;
    for (int row = 0; row < accounts.size(); ++row) {
        // One row can set both flags when actor and target are the same login.
        if (accounts.value(row, "is_actor").toInt() == 1)
            actorActive = accounts.text(row, "etat") == ActiveState;
        if (accounts.value(row, "is_target").toInt() == 1)
            targetFound = true;
    }
    if (!actorActive)
        return QStringLiteral("Votre compte n'est plus actif : l'opération est refusée.");
    // An empty target means an account being created.
    const bool creation = target.isEmpty();
    if (!creation && !targetFound)
        return RecordLock::DeletedElsewhere(QStringLiteral("Cet utilisateur"));

    const QStringList held = StoredRights(actor);
    if (!held.contains(ManagingRight))
        return QStringLiteral("Vous n'avez plus le droit de gérer les utilisateurs : l'opération est refusée.");
    if (creation)
        return std::nullopt;
    // Every right the target holds must also be held by the actor; e.g. a target holding A against
    // an actor without A is refused, naming A.
    if (const QStringList lacked = Missing(held, StoredRights(target)); !lacked.isEmpty())
        return QStringLiteral("L'utilisateur ") + target
               + QStringLiteral(" détient des droits que vous n'avez pas (") + captionsOf(lacked)
               + QStringLiteral(") : vous ne pouvez pas modifier son compte.");
    // Any given right the actor does not hold refuses the change, even when the target already
    // holds it.
    if (const QStringList lacked = Missing(held, given); !lacked.isEmpty())
        return QStringLiteral("Vous ne pouvez pas attribuer un droit que vous ne détenez pas : ")
               + captionsOf(lacked) + QStringLiteral(".");
    return std::nullopt;
}
