#pragma once

#include <QString>

// The balance list as it was read before the balance summary existed,
// straight from the instalment and payment rows: the reference that the lists
// reading the summary (solde_eleve_frais) must give again, to the cent. Per
// student and fee, the reference is BalanceSummary::FromRows.
namespace BalanceSumsReference {

// The balance list of every student on the fees of feeCondition (a condition
// on T.id_frais without values), by name: the columns of
// BuildSQLListeSoldeEleves, its sums joined as they were.
inline QString BalanceList(const QString& feeCondition)
{
    return QStringLiteral(
               "SELECT E.mat, P.nom, P.pnom, P.tel AS Telephone, C.code AS code_classe, C.lib AS nom_classe, "
               "COALESCE(D.TOTAL, 0) AS TOTAL, COALESCE(D.TOTAL_A_VERSE, 0) AS TOTAL_A_VERSE, "
               "COALESCE(PAID.TOTAL_VERSE, 0) AS TOTAL_VERSE "
               "FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT INNER JOIN Classe C ON C.CODE = E.idCLASSE "
               "INNER JOIN Niveau N ON N.code = C.niv INNER JOIN `Section` S ON S.id = N.id_section "
               "LEFT JOIN (SELECT TE.mat_eleve, SUM(T.montant) AS TOTAL, SUM(TE.montant) AS TOTAL_A_VERSE "
               "           FROM Tranche_Eleve TE INNER JOIN Tranche T ON T.id = TE.id_tranche "
               "           WHERE TE.etat = 'V' AND %1 GROUP BY TE.mat_eleve) D ON D.mat_eleve = E.mat "
               "LEFT JOIN (SELECT R.mat_eleve, SUM(V.montant) AS TOTAL_VERSE FROM RECU R "
               "           INNER JOIN Versement V ON V.NUMERO_RECU = R.numero "
               "           INNER JOIN Tranche_Eleve TE ON TE.id = V.ID_TRANCHE_ELEVE AND TE.etat = 'V' "
               "           AND TE.mat_eleve = R.mat_eleve "
               "           INNER JOIN Tranche T ON T.id = TE.id_tranche WHERE R.etat = 'V' AND %1 "
               "           GROUP BY R.mat_eleve) PAID ON PAID.mat_eleve = E.mat "
               "ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC, C.lib ASC")
        .arg(feeCondition);
}

} // namespace BalanceSumsReference
