/*
 * Locks students' eleve rows with SELECT ... FOR UPDATE through the data module. It refuses to run
 * outside a transaction and raises when the student is missing. Several students are locked one at
 * a time, in sorted order without duplicates.
 */
#include "fees/accounts/StudentRowLock.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

#include <algorithm>

namespace {

void requireTransaction()
{
    // Without a transaction the lock would end with the statement.
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Le verrou d'un élève ne se prend que dans une transaction."));
}

SqlResult lockRow(const QString& sql, const QString& matricule, QVariantList values = {})
{
    requireTransaction();
    // The matricule goes last because each statement ends with "mat = ?", after any placeholders
    // in the extra columns.
    values.append(matricule);
    const SqlResult row = KVDataModule->Year().run(sql, values);
    if (row.isEmpty())
        throw AppError(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + matricule);
    return row;
}

} // namespace

QString LockStudentRow(const QString& matricule)
{
    return lockRow(QStringLiteral("SELECT mat, idclasse FROM eleve WHERE mat = ? FOR UPDATE"), matricule)
        .text("idclasse");
}

LockedStudent LockStudentRowWithLevel(const QString& matricule, const QString& moreColumns,
                                      const QVariantList& moreValues)
{
    // A subquery's rows are read, not locked, by a locking read, unless the
    // subquery says so.
    const SqlResult row = lockRow(QStringLiteral("SELECT E.mat, E.idclasse, E.exclu, "
                                                 "(SELECT C.niv FROM classe C WHERE C.code = E.idclasse) AS niv")
                                      + moreColumns + QStringLiteral(" FROM eleve E WHERE E.mat = ? FOR UPDATE"),
                                  matricule, moreValues);
    // An exclu value of "0" counts as active; any other text counts as inactive.
    return {row.text("idclasse"), row.value("niv"), row.text("exclu") == QStringLiteral("0"), row};
}

void LockStudentRows(const QStringList& matricules)
{
    // Checked here as well, so an empty list outside a transaction still raises.
    requireTransaction();
    for (const QString& matricule : StudentLockOrder(matricules))
        LockStudentRow(matricule);
}

QStringList StudentLockOrder(const QStringList& matricules)
{
    QStringList ordered = matricules;
    // Sorting first keeps the result sorted once duplicates are dropped, e.g. {"B2","A1","B2"}
    // becomes {"A1","B2"}.
    std::sort(ordered.begin(), ordered.end());
    ordered.removeDuplicates();
    return ordered;
}
