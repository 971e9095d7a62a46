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

    // Why actor may not change target's account, giving it the rights `given`
    // when its rights are what changes; nothing when he may.
    static std::optional<QString> Refusal(const QString& actor, const QString& target,
                                          const QStringList& given = {});
    // The same inside the caller's transaction, both accounts' rows locked
    // first so that neither one's rights or state change until it ends;
    // raises AppError with the refusal.
    static void Check(const QString& actor, const QString& target, const QStringList& given = {});

    // The keys of wanted that held lacks, each once.
    static QStringList Missing(const QStringList& held, const QStringList& wanted);

private:
    static std::optional<QString> refusal(const QString& actor, const QString& target,
                                          const QStringList& given, bool lock);
};
