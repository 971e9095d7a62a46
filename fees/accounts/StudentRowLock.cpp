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

} // namespace

QString LockStudentRow(const QString& matricule)
{
    requireTransaction();
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT mat, idclasse FROM eleve WHERE mat = ? FOR UPDATE"), {matricule});
    if (row.isEmpty())
        throw AppError(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + matricule);
    return row.text("idclasse");
}

void LockStudentRows(const QStringList& matricules)
{
    requireTransaction();
    QStringList ordered = matricules;
    std::sort(ordered.begin(), ordered.end());
    ordered.removeDuplicates();
    for (const QString& matricule : ordered)
        LockStudentRow(matricule);
}
