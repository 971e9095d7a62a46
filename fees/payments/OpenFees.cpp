#include "fees/payments/OpenFees.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"

#include <QSet>

QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais)
{
    QList<OpenFee> fees;
    if (idsFrais.isEmpty())
        return fees;
    QVariantList values{matricule};
    const QString sql =
        QStringLiteral(
            "SELECT F.ID, F.LIBELLE, FN.ID AS ID_FRAIS_NIVEAU, F.MONTANT, F.Priorite, "
            "(SELECT SUM(TE.MONTANT) FROM Tranche_Eleve TE INNER JOIN Tranche T ON T.id = TE.id_tranche "
            " WHERE TE.Mat_Eleve = E.Mat AND T.ID_FRAIS = F.ID AND TE.ETAT = 'V') AS TOTAL_A_VERSE, "
            "(SELECT SUM(V.MONTANT) FROM Versement V "
            " INNER JOIN Tranche_Eleve TE ON V.id_tranche_eleve = TE.id "
            " INNER JOIN Tranche T ON T.id = TE.id_tranche "
            " INNER JOIN Recu R ON (R.numero = V.numero_recu AND R.etat = 'V') "
            " WHERE TE.Mat_Eleve = E.Mat AND T.ID_FRAIS = F.ID AND TE.ETAT = 'V') AS TOTAL_VERSE "
            "FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
            "INNER JOIN Classe C ON C.CODE = E.idCLASSE "
            "INNER JOIN FRAIS_NIVEAU FN ON (FN.code_niveau = C.niv AND FN.ETAT = 'V') "
            "INNER JOIN FRAIS F ON F.ID = FN.ID_FRAIS "
            "WHERE E.MAT = ? AND ")
        + FeeIdCondition(QStringLiteral("F.id"), idsFrais, values)
        + QStringLiteral(" ORDER BY F.Priorite ASC, F.Libelle ASC, F.ID ASC, FN.ID ASC");
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    QSet<int> seen;
    for (int row = 0; row < rows.size(); ++row) {
        const QVariant due = rows.value(row, "TOTAL_A_VERSE");
        // Compared in cents, and a fee reduced to nothing is not open: nothing
        // is below nothing.
        if (due.isNull() || CentsOf(rows.value(row, "TOTAL_VERSE")) >= CentsOf(due))
            continue;
        OpenFee fee;
        fee.idFrais = rows.value(row, "ID").toInt();
        // A fee linked twice to the level is visited once.
        if (seen.contains(fee.idFrais))
            continue;
        seen.insert(fee.idFrais);
        fee.libelle = rows.text(row, "LIBELLE");
        fee.idFraisNiveau = rows.value(row, "ID_FRAIS_NIVEAU").toInt();
        fee.montant = CentsOf(rows.value(row, "MONTANT"));
        fee.priorite = rows.value(row, "Priorite").toInt();
        fees.append(fee);
    }
    return fees;
}

QList<OpenInstalment> LoadOpenInstalments(const QString& matricule, int idFrais)
{
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral(
            "SELECT TE.id AS id_tranche_eleve, T.ID, T.Ordre, T.Montant, TE.Montant AS Montant_Eleve, "
            "T.Date_Limite_Payement, T.ID_Frais, "
            "(SELECT SUM(V.montant) FROM Versement V "
            " INNER JOIN Recu R ON (V.numero_recu = R.numero AND R.etat = 'V') "
            " WHERE V.ID_TRANCHE_ELEVE = TE.id AND R.mat_eleve = TE.MAT_ELEVE) AS total_versement "
            "FROM TRANCHE T INNER JOIN TRANCHE_ELEVE TE ON (TE.ID_TRANCHE = T.ID AND TE.etat = 'V') "
            "WHERE TE.MAT_ELEVE = ? AND T.ID_FRAIS = ? AND TE.Montant > 0 "
            "ORDER BY T.ORDRE ASC, TE.id ASC"),
        {matricule, idFrais});
    QList<OpenInstalment> instalments;
    for (int row = 0; row < rows.size(); ++row) {
        OpenInstalment instalment;
        instalment.idTrancheEleve = rows.value(row, "id_tranche_eleve").toInt();
        instalment.ordre = rows.value(row, "Ordre").toInt();
        instalment.montantEleve = CentsOf(rows.value(row, "Montant_Eleve"));
        instalment.dejaVerse = CentsOf(rows.value(row, "total_versement"));
        if (instalment.due() > 0)
            instalments.append(instalment);
    }
    return instalments;
}
