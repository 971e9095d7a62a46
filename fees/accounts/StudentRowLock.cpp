#include "fees/accounts/StudentRowLock.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolLink.h"
#include "platform/sql/AppError.h"

#include <algorithm>

namespace {

void requireTransaction()
{
    // Without a transaction the lock would end with the statement.
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Le verrou d'un élève ne se prend que dans une transaction."));
}

SqlResult lockedRow(const QString& matricule)
{
    requireTransaction();
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT mat, idclasse, id_groupeeleve FROM eleve WHERE mat = ? FOR UPDATE"), {matricule});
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
    return lockedRow(matricule).text("idclasse");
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
        if (lockedRow(matricule).value("id_groupeeleve").toInt() != idGroupe)
            throw AppError(SchoolLink::StudentInGroup(matricule, idGroupe).brokenMessage);
    }
}
