#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Who may touch whose account. Nobody gives a right he does not hold, and
// nobody resets the password of, suspends or reactivates, or changes the
// rights of an account that holds a right he lacks: otherwise whoever may
// manage accounts could make himself administrator. An administrator holding
// every right is never refused. Rights are read as stored now, not as the
// session loaded them at login.
class AccountAuthority {
public:
    // The right that opens the accounts' forms; a change needs it as stored now.
    static inline const QString ManagingRight = QStringLiteral("USR_CREATION");
    // utilisateur.etat of an active account.
    static inline const QString ActiveState = QStringLiteral("1");

    // Why actor may not change target's account, giving it the rights `given`
    // when its rights are what changes; nothing when he may.
    static std::optional<QString> Refusal(const QString& actor, const QString& target,
                                          const QStringList& given = {});
    // The same inside the caller's transaction, both accounts' rows locked
    // first so that neither one's rights or state change until it ends;
    // raises AppError with the refusal.
    static void Check(const QString& actor, const QString& target, const QStringList& given = {});
    // The same for an account being created: the actor's row locked, found
    // active and holding the managing right as stored now.
    static void CheckCreation(const QString& actor);
    // Both accounts' rows locked, in one statement and in the key's order (the
    // target empty for an account being created), before anything else of
    // them is read in the caller's transaction.
    static void Lock(const QString& actor, const QString& target);

    // utilisateur.is_enseignant of a teacher's account, which cannot log in.
    static inline const QString TeacherAccount = QStringLiteral("1");

    // Raises AppError when the account is the last one that can log in
    // (active, not a teacher's) holding the managing right, which it would
    // lose (the right withdrawn, or the account suspended or deleted): nobody
    // could then manage accounts or rights from the program. The other
    // holders' rows stay locked until the caller's transaction ends, so that
    // two of them cannot each take the other's.
    static void KeepAnotherManager(const QString& target);
    static inline const QString LastManagerRefusal = QStringLiteral(
        "Ce compte est le dernier compte actif (hors comptes enseignants, qui ne peuvent se connecter) détenant "
        "le droit \"Création des utilisateurs\" : il ne peut ni perdre ce droit, ni être désactivé ou supprimé, "
        "sans quoi plus personne ne pourrait gérer les utilisateurs.");

    // The account's right keys as stored now, each once, in the order given.
    static QStringList StoredRights(const QString& login);

    // The keys of wanted that held lacks, each once.
    static QStringList Missing(const QStringList& held, const QStringList& wanted);

private:
    static std::optional<QString> refusal(const QString& actor, const QString& target,
                                          const QStringList& given, bool lock);
};
