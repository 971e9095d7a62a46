#pragma once

#include "fees/payments/engine/BoundStatement.h"

#include <QString>

// The reductions granted to the students of the working year. Nothing here writes.
struct ReductionCriteria {
    enum class Critere { Tout = 0, ParClasse = 1, ParNiveau = 2 };
    Critere critere = Critere::Tout;
    QString codeClasse;
    QString codeNiveau;
    bool ignorerSuspendus = false;
};

namespace BilanReduction {

// Reasons are records (motif_reduction) from this school year on; before it,
// the text typed with each reduction.
inline const QString PremiereAnneeMotifs = QStringLiteral("2020/2021");

// One row per reduction: mat, nom, pnom, code_classe, nom_classe,
// montant_reduction, libelle_frais, motif_reduction; by name, first name,
// matricule, class, reason. The year code decides where the reason is read.
BoundStatement Query(const ReductionCriteria& criteria, const QString& annee);

} // namespace BilanReduction
