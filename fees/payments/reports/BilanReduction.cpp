/*
 * Builds the read-only statement for the reductions report: one row per reduction granted, joined
 * to its student, person, class, level, section and fee, and optionally narrowed to one class or
 * one level. From PremiereAnneeMotifs on, the reason comes from the MOTIF_REDUCTION record; before
 * it, it comes from the reduction's own motif text. Both are aliased motif_reduction, so readers
 * and the sort see one name.
 */
#include "fees/payments/reports/BilanReduction.h"

namespace BilanReduction {

BoundStatement Query(const ReductionCriteria& c, const QString& annee)
{
    // Year codes compare as text: "2019/2020" < "2020/2021".
    const bool motifsEnregistres = annee >= PremiereAnneeMotifs;
    BoundStatement statement;
    QString& sql = statement.sql;
    sql = QStringLiteral("SELECT E.mat, P.nom, P.pnom, C.code AS code_classe, C.lib AS nom_classe, R.montant as "
                         "montant_reduction, F.libelle as libelle_frais, ")
          + (motifsEnregistres ? QStringLiteral("M.motif AS motif_reduction") : QStringLiteral("R.motif AS motif_reduction"));
    sql += QStringLiteral("\nFROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT ");
    // The condition is added to the ON of an inner join, so students whose exclu is not '0' drop
    // out just as they would under a WHERE.
    if (c.ignorerSuspendus)
        sql += QStringLiteral(" AND E.exclu = '0'");
    sql += QStringLiteral("\nINNER JOIN Classe C ON C.CODE = E.idCLASSE"
                          "\nINNER JOIN Niveau N ON N.code= C.niv INNER JOIN `Section` S ON S.id=N.id_section"
                          "\nINNER JOIN Reduction_Frais R ON R.mat_eleve = E.mat INNER JOIN Frais F ON F.id = R.id_frais");
    if (motifsEnregistres)
        sql += QStringLiteral("\nINNER JOIN MOTIF_REDUCTION M ON M.id = R.id_motif");
    // Tout adds no WHERE and no value; each other choice adds one '?' and exactly one bound value.
    if (c.critere == ReductionCriteria::Critere::ParClasse) {
        sql += QStringLiteral("\nWHERE C.code = ?");
        statement.values.append(c.codeClasse);
    } else if (c.critere == ReductionCriteria::Critere::ParNiveau) {
        sql += QStringLiteral("\nWHERE N.code = ?");
        statement.values.append(c.codeNiveau);
    }
    // R.id closes the order, so two reductions with the same student, class and reason still come
    // out in a fixed order.
    sql += QStringLiteral("\nORDER BY P.nom ASC, P.pnom ASC, P.mat ASC, C.lib ASC, motif_reduction ASC, R.id ASC");
    return statement;
}

} // namespace BilanReduction
