#include "data/SessionRights.h"

#include "data/AccountCheck.h"
#include "platform/sql/AppError.h"

#include <QSet>

namespace SessionRights {

void RequireRight(const QString& login, const QString& right)
{
    AccountCheck(login, {right}).readAndRequire();
}

void RequireRights(const QString& login, const QStringList& rights)
{
    AccountCheck(login, rights).readAndRequire();
}

void RequireCollectable(const QSet<int>& collectable, const QList<int>& idsFrais)
{
    for (int id : idsFrais)
        if (!collectable.contains(id))
            throw AppError(FeeWithdrawn);
}

} // namespace SessionRights
