#pragma once

#include "fees/payments/engine/BoundStatement.h"

#include <QList>
#include <QString>

// The payment balances of the ticked fees: per student (detailed) or per
// class (summary), what the fees' instalments come to (TOTAL, standard
// amounts), what is owed after reductions (TOTAL_A_VERSE) and what valid
// receipts paid on those instalments (TOTAL_VERSE). Nothing here writes.
struct BilanCriteria {
    enum class Critere { Tout = 0, ParClasse = 1, ParNiveau = 2 };
    Critere critere = Critere::Tout;
    QString codeClasse;
    QString codeNiveau;
    QList<int> idsFrais;
    bool insolvables = false;       // still owing
    bool enRegle = false;           // owing nothing
    bool avecTranches = true;       // still something to pay on the ticked fees (with enRegle: having instalments of them)
    bool avecReduction = false;     // granted a reduction
    bool ignorerSuspendus = false;  // active students only
};

namespace BilanVersement {

// One row per student: mat, nom, pnom, Telephone, code_classe, nom_classe,
// TOTAL, TOTAL_A_VERSE, TOTAL_VERSE; by name, first name, matricule.
BoundStatement DetailQuery(const BilanCriteria& criteria);

// One row per class of the year (code_section, Libelle_section, code_niveau,
// nom_niveau, ordre, code_classe, nom_classe, effectif, TOTAL,
// TOTAL_A_VERSE, TOTAL_VERSE), by section code, level order, class label.
BoundStatement SummaryQuery(const QList<int>& idsFrais, bool ignorerSuspendus);

// The detailed balance's title: "Bilan des versements classe 6e A Au
// 14/12/2026" and the fees' labels on the next line.
QString DetailTitle(const BilanCriteria& criteria, const QString& libelleClasse, const QString& nomNiveau,
                    const QString& today, const QString& libellesFrais);

} // namespace BilanVersement
