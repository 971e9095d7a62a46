#pragma once

#include <QString>
#include <QVariant>

// A record that another workstation may change or delete while a form holds
// it open. A save or a deletion locks the record's row first, inside its
// transaction (SELECT ... FOR UPDATE): whoever else writes it now waits until
// we end, and what we read next is what the other workstation committed.
//
// A write's count of changed rows cannot tell a row that is gone from one
// saved with the values it already had (the server counts only the rows whose
// values changed), so the lock's read is what says whether the record is still
// there.
struct RecordLock {
    QString table;     // a table of the year database, named by the program
    QString keyColumn; // its key column, named by the program
    QVariant key;
    QString goneMessage; // what the user is told when no row has that key

    // Locks the row until the transaction ends; raises AppError(goneMessage)
    // when there is none, and before anything is written.
    void Lock() const;
    // The same with a shared lock, for a save that only names the record (a
    // receipt its bank, an expense line its charge): savers naming it go on
    // together, and its deletion waits until they end.
    void LockShared() const;

    // "Cet élève n'existe plus : il a été supprimé depuis un autre poste."
    // from "Cet élève"; feminine: "elle a été supprimée".
    static QString DeletedElsewhere(const QString& subject, bool feminine = false);

private:
    void lockRow(const QString& lockClause) const;
};
