#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class AccountCheck;

// Every change to what a student owes or has paid starts by locking his eleve
// row (SELECT ... FOR UPDATE) inside the caller's transaction: a second
// cashier working on the same student waits until this transaction ends, and
// then reads what it wrote. Only the eleve row is locked, never his class.

// Locks the student's row and returns his class code; raises AppError when he
// does not exist. Needs an open transaction on the data module.
QString LockStudentRow(const QString& matricule);

// The same, with his class's level read by the same statement (not locked:
// the class row is not held); the level is null when his class does not
// exist. With an account check, the same statement reads it too (its rows
// held in share mode), and it is required as it stands then: the fees the
// account may collect come back with him.
struct LockedStudent {
    QString classe;
    QVariant niveau;
    QSet<int> collectable;
};
LockedStudent LockStudentRowWithLevel(const QString& matricule, const AccountCheck* account = nullptr);

// Locks several students' rows in one fixed order (by matricule), so that two
// transactions that each pay for several students cannot wait on each other.
// A payment for a group locks its students this way before its first receipt.
void LockStudentRows(const QStringList& matricules);
// The same for the members of a group, each read under his lock still a
// member of it (the same statements: nothing more for the server to do);
// raises AppError, before anything is written, for one taken out of the group
// at another desk, or whose group was emptied and deleted.
void LockGroupMemberRows(const QStringList& matricules, int idGroupe);
