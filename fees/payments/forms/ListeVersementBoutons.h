#pragma once

#include "data/UserSession.h"

#include <QString>

// When the payments list's buttons may be used, from the user's rights, the
// year he works in and the selected receipt's state ("V" or "A"; empty when
// no receipt is selected).
namespace ListeVersementBoutons {

// Only in the active year, even for a user who may modify archives.
bool Annuler(const UserSession& session, const QString& etat);
bool Reimprimer(const UserSession& session, const QString& etat);
// Any receipt, valid or cancelled.
bool Duplicata(const UserSession& session);
// menuVersementNouveau: the main menu's "Nouveau pour un élève" is shown.
bool Nouveau(bool menuVersementNouveau);
bool ModifierReferenceBanque(bool menuVersementNouveau, const QString& annee);

} // namespace ListeVersementBoutons
