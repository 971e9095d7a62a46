#pragma once

#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QString>

// The eight organisations of the expense reports: what each selects over a
// period and how its layout shows it. Every query returns, besides its own
// columns, `total`: the sum of every line whose expense date lies in the
// period, the same on every row.
class RapportsDepenses {
public:
    enum class Mise { Groupee, Resumee };

    struct Organisation {
        QString libelle;         // the radio item
        Mise mise;
        QString champGroupe;     // grouped layout: the group key
        QString champCritere;    // grouped layout: what the group header shows
        QString titreCritere;
        QString champDetail;     // the detail (or criterion) column
        QString titreDetail;
        QString prefixeTitre;
        bool totalEnLettres;     // the period total in French words under the summary
    };

    static constexpr int Nombre = 8;
    static const Organisation& Decrire(int organisation);

    // The rows of an organisation (0 to 7) over the period, both days included.
    static SqlResult Requete(int organisation, const QDate& debut, const QDate& fin);
};
