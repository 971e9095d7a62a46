#include "fees/payments/StudentAccountSnapshot.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"

namespace {

// The student's reduction over his valid rows of the listed fees validly
// linked to his level, one of its two sums: standard (T) or his own (TE).
QString reductionSum(const QString& column, const QString& matricule, const QList<int>& ids,
                     QVariantList& values)
{
    values.append(matricule);
    return QStringLiteral("(SELECT SUM(%1) "
                          " FROM Tranche T INNER JOIN TRANCHE_ELEVE TE ON T.id = TE.id_tranche "
                          " INNER JOIN Eleve E ON E.mat = TE.mat_eleve "
                          " INNER JOIN Classe C ON C.code = E.idclasse INNER JOIN Niveau N ON N.code = C.niv "
                          " INNER JOIN Frais F ON F.id = T.id_frais "
                          " INNER JOIN Frais_Niveau FN ON (FN.id_frais = F.id AND FN.code_niveau = N.code) "
                          " WHERE FN.etat = 'V' AND TE.etat = 'V' AND TE.MAT_ELEVE = ? AND ")
               .arg(column)
           + FeeIdCondition(QStringLiteral("F.ID"), ids, values) + QLatin1Char(')');
}

} // namespace

StudentAccountSnapshot StudentAccountSnapshot::Load(const QString& matricule, const QString& codeClasse,
                                                    const QList<int>& idsFrais)
{
    // Each column is the statement the totals have always been read with
    // (catalogue amounts for his class's level, reduction as standard minus
    // his own rows, paid through valid receipts), so that what the payment
    // checks is what the form showed. Values are appended in the order of
    // their placeholders in the text.
    QVariantList values{codeClasse};
    QString sql = QStringLiteral("SELECT "
                                 "(SELECT SUM(F.MONTANT) FROM FRAIS F INNER JOIN FRAIS_NIVEAU FN "
                                 " ON (FN.ID_FRAIS = F.id AND FN.code_niveau = (SELECT niv FROM classe WHERE code = ?) "
                                 " AND FN.etat = 'V') WHERE ")
                  + FeeIdCondition(QStringLiteral("F.ID"), idsFrais, values) + QStringLiteral(") AS A_VERSER, ");
    sql += reductionSum(QStringLiteral("T.montant"), matricule, idsFrais, values)
           + QStringLiteral(" AS REDUCTION_STANDARD, ");
    sql += reductionSum(QStringLiteral("TE.montant"), matricule, idsFrais, values)
           + QStringLiteral(" AS REDUCTION_ELEVE, ");
    values.append(matricule);
    sql += QStringLiteral("(SELECT SUM(V.MONTANT) "
                          " FROM VERSEMENT V INNER JOIN RECU R ON V.NUMERO_RECU = R.NUMERO "
                          " INNER JOIN tranche_eleve TE ON (TE.id = V.id_tranche_eleve AND TE.mat_eleve = R.mat_eleve) "
                          " INNER JOIN tranche T ON T.id = TE.id_tranche "
                          " WHERE R.ETAT = 'V' AND R.MAT_ELEVE = ? AND ")
           + FeeIdCondition(QStringLiteral("T.id_frais"), idsFrais, values) + QStringLiteral(") AS DEJA_VERSE, ");
    // The good-standing test's own figure (TCEleve::IsEnRegle): his rows
    // already carry his reductions, and a payment counts only on a row still
    // owed. The server subtracts the exact decimals.
    values.append({matricule, matricule});
    sql += QStringLiteral("(SELECT COALESCE(SUM(TE.montant), 0) FROM tranche_eleve TE "
                          " WHERE TE.mat_eleve = ? AND TE.etat = 'V') - "
                          "(SELECT COALESCE(SUM(V.montant), 0) FROM versement V "
                          " INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve "
                          " INNER JOIN recu R ON R.numero = V.numero_recu "
                          " WHERE TE.mat_eleve = ? AND TE.etat = 'V' AND R.etat = 'V') AS RESTE, ");
    values.append(matricule);
    sql += QStringLiteral("P.mat AS PERSONNE, P.nom AS NOM, P.pnom AS PRENOM, EL.idclasse AS CLASSE, "
                          "(SELECT B.id FROM banque B WHERE B.id = 1) AS CAISSE "
                          "FROM eleve EL LEFT JOIN personne P ON P.mat = EL.mat WHERE EL.mat = ?");
    const SqlResult row = KVDataModule->Year().run(sql, values);

    StudentAccountSnapshot snapshot;
    snapshot.totals.aVerser = CentsOf(row.value("A_VERSER"));
    const QVariant standard = row.value("REDUCTION_STANDARD");
    const QVariant own = row.value("REDUCTION_ELEVE");
    snapshot.totals.reduction = standard.isNull() || own.isNull() ? 0 : CentsOf(standard) - CentsOf(own);
    snapshot.totals.dejaVerse = CentsOf(row.value("DEJA_VERSE"));
    snapshot.resteSurTousSesFrais = CentsOf(row.value("RESTE"));
    snapshot.personneTrouvee = !row.value("PERSONNE").isNull() && row.value("PERSONNE").isValid();
    snapshot.nom = row.text("NOM");
    snapshot.prenom = row.text("PRENOM");
    snapshot.classe = row.text("CLASSE");
    snapshot.idCaisse = row.value("CAISSE");
    return snapshot;
}
