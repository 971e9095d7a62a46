#pragma once

#include "data/UserSession.h"

#include <QString>

// Who may change a part of the school's set-up (a list such as the sections,
// the report options): a user holding the right that names it, in the school
// year that is the active one. The routines that write check it again, so that
// a button left enabled by mistake still changes nothing.
namespace SetupRights {

// "Gestion des sections": the sections and the languages they are taught in.
inline const QString Sections = QStringLiteral("GESTION_SECTIONS");
// "Réduction des frais": the reduction reasons with the reductions themselves.
inline const QString Reductions = QStringLiteral("REDUCTION_FRAIS_PAR_ELEVE");
// "Paramètres globaux": the establishment and its report options.
inline const QString Parametres = QStringLiteral("PARAM_GLOBAUX");

bool MayChange(const UserSession& session, const QString& right);
// Raises AppError with the refusal when the session may not make the change.
void RequireChange(const UserSession& session, const QString& right);

} // namespace SetupRights
