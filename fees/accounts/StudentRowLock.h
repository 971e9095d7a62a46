#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Every change to what a student owes or has paid starts by locking his eleve
// row (SELECT ... FOR UPDATE) inside the caller's transaction: a second
// cashier working on the same student waits until this transaction ends, and
// then reads what it wrote. Only the eleve row is locked, never his class.

// Locks the student's row and returns his class code; raises AppError when he
// does not exist. Needs an open transaction on the data module.
QString LockStudentRow(const QString& matricule);

// The same, with what a save must know of him before it goes on, read by the
// same statement: his class's level (not locked: the class row is not held;
// null when his class does not exist), whether he is still active (the
// payment forms list only active students; another desk may have suspended
// him since), and the save's own columns (moreColumns, our own SQL over his
// row E, each preceded by a comma; moreValues, their placeholders' values),
// which the row returned holds. A column whose subquery says LOCK IN SHARE
// MODE holds its rows too; the others are read once his lock is granted, so
// they see what the last save of his committed.
struct LockedStudent {
    QString classe;
    QVariant niveau;
    bool actif = false;
    SqlResult row;
};
LockedStudent LockStudentRowWithLevel(const QString& matricule, const QString& moreColumns = {},
                                      const QVariantList& moreValues = {});

// Locks several students' rows in one fixed order (by matricule), so that two
// transactions that each pay for several students cannot wait on each other.
void LockStudentRows(const QStringList& matricules);
// That order, each student once: a payment for a group locks its members in
// it before its first receipt.
QStringList StudentLockOrder(const QStringList& matricules);
