#include "fees/payments/engine/BalanceSummary.h"

#include "data/entities/FeeLinkedToLevel.h"
#include "fees/accounts/FeeIdList.h"

namespace {

const QString andOperator = QStringLiteral(" AND ");

} // namespace

namespace BalanceSummary {

QString FromRows()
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

QString PaidPerRowFromRows()
{
    return QStringLiteral("SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)) AS verse, "
                          "SUM(IF(R.mat_eleve = PT.mat_eleve, V.montant, 0)) AS verse_par_lui FROM versement V "
                          "LEFT JOIN tranche_eleve PT ON PT.id = V.id_tranche_eleve "
                          "LEFT JOIN recu R ON (R.numero = V.numero_recu AND R.etat = 'V') "
                          "GROUP BY V.id_tranche_eleve");
}

QString PaidSql(const QString& matricule, const QList<int>& ids, QVariantList& values)
{
    // His summary rows count what was paid on his valid rows; what his valid
    // receipts paid on rows withdrawn since is read from those rows, which
    // are few, so that the total is what his receipts paid whatever the
    // state of the rows, as the payment forms have always shown it.
    values.append(matricule);
    QString sql = QStringLiteral("(COALESCE((SELECT SUM(SF.montant_verse) FROM solde_eleve_frais SF "
                                 "WHERE SF.mat_eleve = ?")
                  + FeeIdFilter(andOperator, QStringLiteral("SF.id_frais"), ids, values) + QStringLiteral("), 0)");
    values.append(matricule);
    sql += QStringLiteral(" + COALESCE((SELECT SUM(V.montant) FROM tranche_eleve TE "
                          "INNER JOIN tranche T ON T.id = TE.id_tranche "
                          "INNER JOIN versement V ON V.id_tranche_eleve = TE.id "
                          "INNER JOIN recu R ON (R.numero = V.numero_recu AND R.etat = 'V' "
                          "AND R.mat_eleve = TE.mat_eleve) "
                          "WHERE TE.mat_eleve = ? AND TE.etat <> 'V'")
           + FeeIdFilter(andOperator, QStringLiteral("T.id_frais"), ids, values) + QStringLiteral("), 0))");
    return sql;
}

QString ReductionSumsSql(const QString& matricule, const QList<int>& ids, QVariantList& values)
{
    // One summary row per fee holds the sums of his valid rows of it, counted
    // once when the fee is validly linked to his level, as the rows are.
    values.append(matricule);
    return QStringLiteral("(SELECT SUM(SF.total) AS REDUCTION_STANDARD, SUM(SF.montant_a_verser) AS REDUCTION_ELEVE "
                          "FROM eleve E INNER JOIN classe C ON C.code = E.idclasse "
                          "INNER JOIN niveau N ON N.code = C.niv "
                          "INNER JOIN solde_eleve_frais SF ON SF.mat_eleve = E.mat "
                          "INNER JOIN frais F ON F.id = SF.id_frais "
                          "WHERE E.mat = ? AND ")
           + FeeLinkedToLevel(QStringLiteral("F.id"), QStringLiteral("N.code")) + FeeIdFilter(andOperator, QStringLiteral("F.id"), ids, values) + QLatin1Char(')');
}

} // namespace BalanceSummary
