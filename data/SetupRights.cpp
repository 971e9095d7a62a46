/*
 * Tests a set-up right together with the session's year being the active one: MayChange answers,
 * RequireChange raises.
 */
#include "data/SetupRights.h"
#include "platform/sql/AppError.h"

namespace SetupRights {

bool MayChange(const UserSession& session, const QString& right)
{
    return session.AnneeActive && session.HasRight(right);
}

void RequireChange(const UserSession& session, const QString& right)
{
    // The right is tested first, so a user lacking it is told so even in an inactive year.
    if (!session.HasRight(right))
        throw AppError(QStringLiteral("Vous n'avez pas le droit d'effectuer cette opération."));
    if (!session.AnneeActive)
        throw AppError(QStringLiteral("Vous n'êtes pas autorisé à modifier les données de l'année scolaire ")
                       + session.Annee + QStringLiteral("."));
}

} // namespace SetupRights
