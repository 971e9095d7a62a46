#include "fees/accounts/StudentRowLock.h"
#include "data/AccountCheck.h"
#include "data/KVDataModuleU.h"
#include "data/writes/SchoolLink.h"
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
    values.append(matricule);
    const SqlResult row = KVDataModule->Year().run(sql, values);
    if (row.isEmpty())
        throw AppError(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + matricule);
    return row;
}

QStringList inLockOrder(const QStringList& matricules)
{
    QStringList ordered = matricules;
    std::sort(ordered.begin(), ordered.end());
    ordered.removeDuplicates();
    return ordered;
}

} // namespace

QString LockStudentRow(const QString& matricule)
{
    return lockRow(QStringLiteral("SELECT mat, idclasse FROM eleve WHERE mat = ? FOR UPDATE"), matricule)
        .text("idclasse");
}

LockedStudent LockStudentRowWithLevel(const QString& matricule, const AccountCheck* account)
{
    // A subquery's rows are read, not locked, by a locking read, unless the
    // subquery says so (the account's do).
    const SqlResult row = lockRow(QStringLiteral("SELECT E.mat, E.idclasse, "
                                                 "(SELECT C.niv FROM classe C WHERE C.code = E.idclasse) AS niv")
                                      + (account ? account->columns() : QString())
                                      + QStringLiteral(" FROM eleve E WHERE E.mat = ? FOR UPDATE"),
                                  matricule, account ? account->values() : QVariantList());
    LockedStudent student{row.text("idclasse"), row.value("niv"), {}};
    if (account)
        student.collectable = account->require(row);
    return student;
}

void LockStudentRows(const QStringList& matricules)
{
    requireTransaction();
    for (const QString& matricule : inLockOrder(matricules))
        LockStudentRow(matricule);
}

void LockGroupMemberRows(const QStringList& matricules, int idGroupe)
{
    requireTransaction();
    for (const QString& matricule : inLockOrder(matricules)) {
        const SqlResult row = lockRow(
            QStringLiteral("SELECT mat, idclasse, id_groupeeleve FROM eleve WHERE mat = ? FOR UPDATE"), matricule);
        if (row.value("id_groupeeleve").toInt() != idGroupe)
            throw AppError(SchoolLink::StudentInGroup(matricule, idGroupe).brokenMessage);
    }
}
