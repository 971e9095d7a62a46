#include "data/SessionRights.h"

#include "platform/sql/AppError.h"

#include <QSet>

namespace SessionRights {

void RequireCollectable(const QSet<int>& collectable, const QList<int>& idsFrais)
{
    for (int id : idsFrais)
        if (!collectable.contains(id))
            throw AppError(FeeWithdrawn);
}

} // namespace SessionRights
