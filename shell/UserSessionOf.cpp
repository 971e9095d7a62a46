/*
 * Copies the main window's year, login, rights, active-year flag and archive-edit flag into a new
 * UserSession value.
 */
#include "shell/UserSessionOf.h"

#include "shell/AccueilU.h"

UserSession UserSessionOf(const TAccueil& accueil)
{
    return {.Annee = accueil.Annee,
            .Login = accueil.Login,
            .Droits = accueil.Droits,
            .AnneeActive = accueil.AnneeActive,
            .CanEditArchive = accueil.CanEditArchive};
}
