/*
 * Builds the fixed word lists of the audit journal's filters, a new list on each call. The domain
 * list takes its administration entry from AdministrationDomain(), so the filter and the login
 * rows use one spelling.
 */
#include "data/JournalConstants.h"

QStringList JournalConstants::Operations()
{
    return {QStringLiteral("Ajout"),       QStringLiteral("Consultation"), QStringLiteral("Modification"),
            QStringLiteral("Suppression"), QStringLiteral("Impression"),   QStringLiteral("Connexion")};
}

QStringList JournalConstants::Domaines()
{
    // The order here is the order the viewer shows.
    return {QStringLiteral("Gestion des elements de base"),
            QStringLiteral("Gestion des eleves"),
            QStringLiteral("Gestion des versements"),
            QStringLiteral("Gestion des notes"),
            QStringLiteral("Gestion de la discipline des eleves"),
            QStringLiteral("Gestion du personnel"),
            QStringLiteral("Gestion des emplois de temps"),
            QStringLiteral("Gestion du cahier de texte"),
            AdministrationDomain(),
            QStringLiteral("Gestion des SMS")};
}

QString JournalConstants::AdministrationDomain()
{
    return QStringLiteral("Administration de la Base de donnees");
}
