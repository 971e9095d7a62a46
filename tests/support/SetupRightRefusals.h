#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The two ways a user may not change a part of the school's set-up, each with
// the refusal its writes give: he holds other rights but not this one, or he
// holds it in a year (2011/2012) that is not the active one.
struct SetupRightRefusal {
    QStringList droits;
    bool anneeActive = true;
    QString refusal;
};

inline QList<SetupRightRefusal> SetupRightRefusals(const QString& right)
{
    return {{{QStringLiteral("VERSEMENT_AJOUT"), QStringLiteral("GESTION_NIVEAUX")}, true,
             QStringLiteral("Vous n'avez pas le droit d'effectuer cette opération.")},
            {{right}, false,
             QStringLiteral("Vous n'êtes pas autorisé à modifier les données de l'année scolaire 2011/2012.")}};
}
