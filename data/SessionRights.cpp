/*
 * Refuses the save with FeeWithdrawn at the first fee of the list not in collectable; an empty
 * list passes.
 */
#include "data/SessionRights.h"

#include "data/RuleRefusal.h"

#include <QSet>

namespace SessionRights {

void RequireCollectable(const QSet<int>& collectable, const QList<int>& idsFrais)
{
    for (int id : idsFrais)
        if (!collectable.contains(id))
            throw RuleRefusal(FeeWithdrawn);
}

} // namespace SessionRights
