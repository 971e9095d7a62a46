#pragma once

#include <QString>

// The only writes of the program that enter no save's door (see WriteWall),
// each with the reason it needs none. Each runs in a WriteOutsideSave scope
// given its reason here; every other write is a save of the catalogue.
namespace WritesOutsideSaves {

// A login, a refused login, a logout or the program's end, journalled
// outside any save: the row records who came and went, not a change of the
// school's records, and a refused login has no account whose rights a door
// could check.
inline const QString SessionJournal =
    QStringLiteral("journal des connexions : aucune fiche n'est modifiée, et une connexion refusée n'a pas de compte");

// The first-run wizard on a server without accounts: nobody exists yet whose
// rights a door could check (on a year that has accounts, it first asks for
// the password of one of its administrators, and creates none).
inline const QString FirstRun =
    QStringLiteral("assistant de première utilisation : aucun compte n'existe encore");

// The statistics of tables refreshed after a bulk write (ANALYZE TABLE): no
// row changes.
inline const QString TableStatistics =
    QStringLiteral("statistiques des tables : aucune ligne n'est modifiée");

// The year's tables that carry triggers, closed in the server's cache so that
// their triggers are read again (see ReloadYearTriggersAfter): no row changes.
inline const QString TriggerReload =
    QStringLiteral("déclencheurs relus par le serveur : aucune ligne n'est modifiée");

} // namespace WritesOutsideSaves
