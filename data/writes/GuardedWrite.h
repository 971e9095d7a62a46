#pragma once

#include "data/RecordAsRead.h"
#include "data/writes/RecordLink.h"
#include "data/RecordLock.h"
#include "data/writes/WriteCatalogue.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

// The one door of every write of the catalogue. Its save's call (SaveCall)
// builds it with its entry and the user who saves, and hands it to the save's
// work, which gives it the rows it replaces as its form read them and the
// records it names, then calls Enter() at the start of its transaction,
// before anything is written (a work that never enters is refused by its
// call):
//   1. the account as stored: still active, still holding the entry's rights
//      and the sub-rights this save needs;
//   2. in the order the save added them (which is its lock order, so that two
//      saves cannot wait on each other), each replaced row locked and
//      compared with what was read, each named record locked and found, each
//      link it relies on read in share mode and found.
// A refusal raises AppError (RecordChangedElsewhere for a changed row) with
// its French message; the save's transaction then rolls back whole.
class GuardedWrite {
public:
    // A sub-right of the entry, needed because this save changes its field.
    GuardedWrite& Needing(const QString& subRight);
    GuardedWrite& Replacing(const RecordAsRead& row);
    // Named and left as it is: a shared lock (its deletion waits for us).
    GuardedWrite& Naming(const RecordLock& record);
    // Named and changed by the save too: an exclusive lock.
    GuardedWrite& NamingLocked(const RecordLock& record);
    GuardedWrite& Linked(const RecordLink& link);
    // The account the save changes (its name, state, password, rights or
    // fees; none for one being created): the saver's row and its own are
    // locked together first, before the saver's rights are read, so that two
    // administrators changing each other's accounts cannot cross; then, at
    // this place in the order, the account rule (AccountAuthority): the
    // account still there, holding no right the saver lacks, and `given`
    // (the rights the save gives it) all held by the saver. Once the save
    // has written, before its commit, every right that an account able to
    // give it again held (able to log in, holding "Création des
    // utilisateurs") is still held by one (KeepEveryRightGivable), or the
    // save is refused.
    GuardedWrite& OnAccount(const QString& target, const QStringList& given = {});
    // The names and codes the save stores, as typed (blanks around them
    // included): each must show as typed (FalseNameRefusal), checked before
    // anything else, so that a level "6E" followed by a zero-width space is
    // never stored beside "6E". Required of (and only of) a write whose entry
    // stores names (WriteEntry::names): a save that forgets them is refused
    // as a save the program got wrong.
    // Each must also keep every word to one script (NameScripts): a word
    // mixing Latin and Cyrillic or Greek letters reads as another name.
    GuardedWrite& Named(const QStringList& texts);
    // Codes the save stores (of a language, a section, a level, a class, a
    // student) and logins: names as above, of Latin letters, digits 0-9 and
    // the keyboard's signs only (NameScripts::CodeRefusal).
    GuardedWrite& Coded(const QStringList& codes);
    // A person's names (a student's, an account holder's): names as above,
    // each holding at least one letter (PersonNameRefusal).
    GuardedWrite& PersonNamed(const QStringList& texts);
    // A name the entry keeps unique in its table (WriteEntry::unique), as it
    // is stored, with the key of the record that keeps it (none for one being
    // created) and, if the form has them, its own words for one taken: its
    // key locked and compared with the names stored (LockAndRequireUnique),
    // after every other check. Required of every column the entry declares:
    // a save that forgets one is refused before it writes.
    GuardedWrite& Unique(const QString& column, const QString& text, const QVariant& own = {},
                         const QString& refusal = {});
    // A comparison of its own, for a replaced row read as a whole (a
    // student's form), run at its place in the order.
    GuardedWrite& Checking(std::function<void()> check);
    // The names the save gives students, created or renamed (their keys, as
    // the same-name rule compares them; none for an edit that keeps the
    // name): each name's lock taken at this place in the order, so that two
    // saves giving one name take turns whatever their path, then `askAgain`,
    // the save's own same-name check, run under those locks: it sees the
    // student the other save stored, and refuses or asks again. Required of
    // (and only of) a write whose entry needs WriteLock::StudentName: a save
    // that forgets it is refused before it writes.
    GuardedWrite& GivingStudentNames(const QStringList& keys, std::function<void()> askAgain = {});

    // The fees among idsFrais that the account must still be allowed to
    // collect as stored now: read with its check, held in share mode until
    // the transaction ends, and given back by EnterLocking. Each payment of a
    // group enters the group's door again with its own fees: they replace
    // the ones given before.
    GuardedWrite& Collecting(const QList<int>& idsFrais);

    void Enter() const;

    // Enter(), the account read by the save's own first statement, one that
    // locks its record anyway (a payment's student), instead of a statement
    // of its own: a save that every cashier waits on keeps its round trips.
    // `lock` runs that statement with `columns` (each preceded by a comma) at
    // the end of its select list, `values` bound before its own, and returns
    // its row; the account is required from that row before any other check.
    using LockingStatement = std::function<SqlResult(const QString& columns, const QVariantList& values)>;
    struct Locked {
        SqlResult row;
        QSet<int> collectable;  // among the fees it collects (Collecting)
    };
    Locked EnterLocking(const LockingStatement& lock) const;

    const WriteEntry& entry() const { return m_entry; }

private:
    friend class SaveCall;
    GuardedWrite(Write write, QString login);

    void requireDeclared() const;
    void requireNamesShowAsTyped() const;
    void requireUniqueNamesGiven() const;
    void runChecks() const;

    const WriteEntry& m_entry;
    QString m_login;
    QStringList m_rights;
    QList<int> m_fees;
    std::optional<QString> m_account;
    std::optional<QStringList> m_names;
    QStringList m_codes;
    QStringList m_personNames;
    QList<UniqueName> m_unique;
    std::vector<std::function<void()>> m_checks;
    bool m_givesNames = false;
};
