/*
 * Registers the four writes allowed outside any save with WriteOutsideSave, each with a French
 * description and two name lists. The session journal and first-run entries fill the first list,
 * and the trigger reload fills the second.
 */
#include "data/WritesOutsideSaves.h"

#include "platform/sql/WriteWall.h"

namespace WritesOutsideSaves {

void Define()
{
    WriteOutsideSave::Define(OutsideSave::SessionJournal,
                             {QStringLiteral("le journal des connexions"), {QStringLiteral("journal")}, {}});
    WriteOutsideSave::Define(OutsideSave::FirstRun,
                             {QStringLiteral("l'assistant de première utilisation"),
                              {QStringLiteral("configuration"), QStringLiteral("utilisateur"),
                               QStringLiteral("droits"), QStringLiteral("annee_scolaire"),
                               QStringLiteral("marque_enregistrement")},
                              {}});
    // Names nothing in either list, and sets one extra field to true.
    WriteOutsideSave::Define(OutsideSave::TableStatistics,
                             {QStringLiteral("la mise à jour des statistiques des tables"), {}, {}, true});
    WriteOutsideSave::Define(OutsideSave::TriggerReload,
                             {QStringLiteral("la relecture des déclencheurs"), {},
                              {QStringLiteral("recharger_declencheurs")}});
}

} // namespace WritesOutsideSaves
