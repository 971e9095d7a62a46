/*
 * Takes a row lock on a referenced record inside the current transaction, with either an exclusive
 * or a shared clause, and builds the French message for a record deleted elsewhere.
 */
#include "data/RecordLock.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

void RecordLock::Lock() const
{
    lockRow(QStringLiteral("FOR UPDATE"));
}

void RecordLock::LockShared() const
{
    lockRow(QStringLiteral("LOCK IN SHARE MODE"));
}

void RecordLock::lockRow(const QString& lockClause) const
{
    // Without a transaction the lock would end with the statement.
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Le verrou d'un enregistrement ne se prend que dans une transaction."));
    // %2 appears twice because the key column is both selected and matched, and the lock clause is
    // appended after the WHERE; an empty result is the gone case.
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ? %3").arg(table, keyColumn, lockClause), {key});
    if (row.isEmpty())
        throw AppError(goneMessage);
}

QString RecordLock::DeletedElsewhere(const QString& subject, bool feminine)
{
    return subject
           + (feminine ? QStringLiteral(" n'existe plus : elle a été supprimée depuis un autre poste.")
                       : QStringLiteral(" n'existe plus : il a été supprimé depuis un autre poste."));
}
