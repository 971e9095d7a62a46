/*
 * Reads, for one student, which of the listed fees he still owes on, then the instalment rows
 * still due on them. LoadOpenFees reads one row per fee link of his class's level, with subqueries
 * for the sums. It keeps a fee only while valid receipts cover less than its valid instalments,
 * and turns every amount into cents. LoadOpenInstalments takes that list back and fills each fee's
 * instalments in place, so it runs after LoadOpenFees for the same student.
 */
#include "fees/payments/OpenFees.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/PaymentTotals.h"

#include <QHash>
#include <QSet>

QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais)
{
    QList<OpenFee> fees;
    // No fee listed means no query and an empty result.
    if (idsFrais.isEmpty())
        return fees;
    // The matricule is bound twice, for the MOTIF subquery and then for E.MAT, in placeholder
    // order. FeeIdCondition appends the fee ids after both.
    QVariantList values{matricule, matricule};
    const QString sql =
        QStringLiteral(
            "SELECT F.ID, F.LIBELLE, FN.ID AS ID_FRAIS_NIVEAU, F.MONTANT, F.Priorite, "
            "(SELECT SUM(TE.MONTANT) FROM Tranche_Eleve TE INNER JOIN Tranche T ON T.id = TE.id_tranche "
            " WHERE TE.Mat_Eleve = E.Mat AND T.ID_FRAIS = F.ID AND TE.ETAT = 'V') AS TOTAL_A_VERSE, "
            "(SELECT SUM(V.MONTANT) FROM Versement V "
            " INNER JOIN Tranche_Eleve TE ON V.id_tranche_eleve = TE.id "
            " INNER JOIN Tranche T ON T.id = TE.id_tranche "
            " INNER JOIN Recu R ON (R.numero = V.numero_recu AND R.etat = 'V') "
            " WHERE TE.Mat_Eleve = E.Mat AND T.ID_FRAIS = F.ID AND TE.ETAT = 'V') AS TOTAL_VERSE, "
            // What his own receipts paid on the fee (a receipt line's "already paid").
            "(SELECT SUM(V.Montant) FROM VERSEMENT V INNER JOIN TRANCHE_ELEVE TE ON V.ID_TRANCHE_ELEVE = TE.ID "
            " INNER JOIN TRANCHE T ON TE.ID_TRANCHE = T.ID "
            " INNER JOIN RECU R ON (R.NUMERO = V.NUMERO_RECU AND R.MAT_ELEVE = TE.MAT_ELEVE) "
            " WHERE TE.ETAT = 'V' AND R.ETAT = 'V' AND TE.MAT_ELEVE = E.Mat AND T.ID_FRAIS = F.ID) "
            " AS DEJA_VERSE, "
            // His reduction on the fee: standard instalments minus his own.
            "(SELECT SUM(T.montant) FROM Tranche T INNER JOIN TRANCHE_ELEVE TE ON T.id = TE.id_tranche "
            " INNER JOIN Frais_Niveau FNR ON (FNR.id_frais = T.id_frais AND FNR.code_niveau = C.niv) "
            " INNER JOIN Niveau NR ON NR.code = FNR.code_niveau "
            " WHERE FNR.etat = 'V' AND TE.etat = 'V' AND TE.MAT_ELEVE = E.Mat AND T.id_frais = F.ID) "
            " AS REDUCTION_STANDARD, "
            "(SELECT SUM(TE.montant) FROM Tranche T INNER JOIN TRANCHE_ELEVE TE ON T.id = TE.id_tranche "
            " INNER JOIN Frais_Niveau FNR ON (FNR.id_frais = T.id_frais AND FNR.code_niveau = C.niv) "
            " INNER JOIN Niveau NR ON NR.code = FNR.code_niveau "
            " WHERE FNR.etat = 'V' AND TE.etat = 'V' AND TE.MAT_ELEVE = E.Mat AND T.id_frais = F.ID) "
            " AS REDUCTION_ELEVE, "
            "(SELECT RF.motif FROM Reduction_Frais RF WHERE RF.id_frais = F.ID AND RF.mat_eleve = ? "
            " ORDER BY RF.id LIMIT 1) AS MOTIF "
            "FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
            "INNER JOIN Classe C ON C.CODE = E.idCLASSE "
            "INNER JOIN FRAIS_NIVEAU FN ON (FN.code_niveau = C.niv AND FN.ETAT = 'V') "
            "INNER JOIN FRAIS F ON F.ID = FN.ID_FRAIS "
            "WHERE E.MAT = ? AND ")
        + FeeIdCondition(QStringLiteral("F.id"), idsFrais, values)
        + QStringLiteral(" ORDER BY F.Priorite ASC, F.Libelle ASC, F.ID ASC, FN.ID ASC");
    // Rows come sorted by priority, label, fee id and link id. The list therefore keeps that
    // urgency order, and a fee linked twice keeps its lowest link id.
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    QSet<int> seen;
    for (int row = 0; row < rows.size(); ++row) {
        // A NULL TOTAL_A_VERSE means he has no valid instalment row of the fee. Otherwise 300.00
        // due with 300.00 paid is closed, while 299.99 paid is open.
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
        fee.dejaVerse = CentsOf(rows.value(row, "DEJA_VERSE"));
        // The motive is taken from the student's first reduction record of the fee, by id.
        fee.reduction = ReductionFromSums(rows.value(row, "REDUCTION_STANDARD"), rows.value(row, "REDUCTION_ELEVE"));
        fee.motifReduction = rows.text(row, "MOTIF");
        fees.append(fee);
    }
    return fees;
}

void LoadOpenInstalments(const QString& matricule, QList<OpenFee>& fees)
{
    if (fees.isEmpty())
        return;
    QList<int> ids;
    // Pointers into fees route each row to its fee. They stay valid because fees is not resized
    // here.
    QHash<int, OpenFee*> byId;
    for (OpenFee& fee : fees) {
        ids.append(fee.idFrais);
        byId.insert(fee.idFrais, &fee);
        // Instalments from an earlier call are dropped, so calling again does not duplicate them.
        fee.instalments.clear();
    }
    QVariantList values{matricule};
    // Only valid rows with a positive amount are read. total_versement counts only valid receipts
    // issued to this same student. The sort keeps each fee's rows in Ordre.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral(
            "SELECT TE.id AS id_tranche_eleve, T.Ordre, TE.Montant AS Montant_Eleve, T.ID_Frais, "
            "(SELECT SUM(V.montant) FROM Versement V "
            " INNER JOIN Recu R ON (V.numero_recu = R.numero AND R.etat = 'V') "
            " WHERE V.ID_TRANCHE_ELEVE = TE.id AND R.mat_eleve = TE.MAT_ELEVE) AS total_versement "
            "FROM TRANCHE T INNER JOIN TRANCHE_ELEVE TE ON (TE.ID_TRANCHE = T.ID AND TE.etat = 'V') "
            "WHERE TE.MAT_ELEVE = ? AND TE.Montant > 0 AND ")
            + FeeIdCondition(QStringLiteral("T.ID_FRAIS"), ids, values)
            + QStringLiteral(" ORDER BY T.ID_FRAIS ASC, T.ORDRE ASC, TE.id ASC"),
        values);
    for (int row = 0; row < rows.size(); ++row) {
        OpenInstalment instalment;
        instalment.idTrancheEleve = rows.value(row, "id_tranche_eleve").toInt();
        instalment.ordre = rows.value(row, "Ordre").toInt();
        instalment.montantEleve = CentsOf(rows.value(row, "Montant_Eleve"));
        instalment.dejaVerse = CentsOf(rows.value(row, "total_versement"));
        // An amount of 50.00 with 50.00 paid gives due 0 and is left out. With 20.00 paid, it is
        // kept with 30.00 due.
        if (instalment.due() > 0)
            byId.value(rows.value(row, "ID_Frais").toInt())->instalments.append(instalment);
    }
}
