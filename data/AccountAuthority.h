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
    // raises RuleRefusal with the refusal.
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

    // Every right held by an account that can give it again, each once: an
    // account that can log in (active, not a teacher's: a teacher's account
    // is refused at the login form) and holds the managing right, which
    // opens the rights form. A right held only by others (a cashier) could
    // be used, never given again. Locking, the holders' rows stay in share
    // mode until the caller's transaction ends: two changes that each count
    // on the other's account to keep a right take turns (or the server ends
    // one of them).
    static QStringList GivableRights(bool locking = false);
    // Raises RuleRefusal, naming them, when rights of givableBefore (as
    // GivableRights read them before a save's writes) are givable no more:
    // rights are given only by their holders, so nobody could ever give them
    // again from the program. Every account change runs it on what it wrote,
    // before its commit (GuardedWrite::OnAccount), whatever it changed:
    // rights withdrawn (the managing right among them), an account suspended
    // or deleted, renamed or made a teacher's. A right that had no such
    // holder before refuses nothing.
    static void KeepEveryRightGivable(const QStringList& givableBefore);
    static QString LeftWithoutHolder(const QStringList& keys);

    // The account's right keys as stored now, each once, in the order given.
    static QStringList StoredRights(const QString& login);

    // The keys of wanted that held lacks, each once.
    static QStringList Missing(const QStringList& held, const QStringList& wanted);

private:
    static std::optional<QString> refusal(const QString& actor, const QString& target,
                                          const QStringList& given, bool lock);
};
