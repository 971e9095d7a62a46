#include "fees/payments/engine/BalanceSummary.h"

#include "data/KVDataModuleU.h"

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

QString Source()
{
    // Asked each time: a year database is upgraded while the program may run.
    const bool kept = KVDataModule->Year()
                          .run(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TABLES "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'solde_eleve_frais'"))
                          .value("n")
                          .toInt()
                      > 0;
    return kept ? QStringLiteral("solde_eleve_frais") : QLatin1Char('(') + FromRows() + QLatin1Char(')');
}

} // namespace BalanceSummary
