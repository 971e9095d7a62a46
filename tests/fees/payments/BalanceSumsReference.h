#pragma once

#include <QString>

// The three sums of the balance lists as they were read before the balance
// summary existed, straight from the instalment and payment rows: the
// reference that the summary (solde_eleve_frais) and the lists reading it must
// give again, to the cent.
namespace BalanceSumsReference {

// Per student and fee: mat_eleve, id_frais, total (catalogue amounts of his
// valid rows whose instalment exists), montant_a_verser (their own amounts),
// montant_verse (paid on them through his valid receipts).
inline QString PerStudentAndFee()
{
    return QStringLiteral(
        "SELECT D.mat_eleve, D.id_frais, D.total, D.montant_a_verser, COALESCE(P.paye, 0) AS montant_verse "
        "FROM (SELECT TE.mat_eleve, T.id_frais, SUM(T.montant) AS total, SUM(TE.montant) AS montant_a_verser "
        "      FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche WHERE TE.etat = 'V' "
        "      GROUP BY TE.mat_eleve, T.id_frais) D "
        "LEFT JOIN (SELECT R.mat_eleve, T.id_frais, SUM(V.montant) AS paye FROM recu R "
        "           INNER JOIN versement V ON V.numero_recu = R.numero "
        "           INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve AND TE.etat = 'V' "
        "           AND TE.mat_eleve = R.mat_eleve "
        "           INNER JOIN tranche T ON T.id = TE.id_tranche WHERE R.etat = 'V' "
        "           GROUP BY R.mat_eleve, T.id_frais) P "
        "ON P.mat_eleve = D.mat_eleve AND P.id_frais = D.id_frais");
}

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
