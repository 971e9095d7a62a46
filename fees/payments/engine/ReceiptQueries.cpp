/*
 * Reads what a printed receipt shows from the year database, with one statement for each part. The
 * first reads the receipt joined to its student, person, class and bank, the second its fee lines,
 * and the third the receipt title setting. Results come back raw, or as maps keyed by column name,
 * and nothing is kept between calls.
 */
#include "fees/payments/engine/ReceiptQueries.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlResult.h"

namespace ReceiptQueries {

SqlResult LoadReceipt(const QString& numero)
{
    // The inner joins mean that a receipt whose student, person or class row is missing reads as
    // no row, like an unknown number. The bank is a left join, so a receipt without one still
    // reads, with NULL bank columns.
    return KVDataModule->Year().run(
        QStringLiteral(
            "SELECT DISTINCT R.date, R.heure, R.NUMERO, R.login_utilisateur, R.etat, R.reduction, E.mat, "
            "R.net_a_payer, R.montant_du_versement, R.montant_deja_verse, R.solde, R.solde_autres_frais, "
            "E.dnais, C.LIB, E.lnais, P.pnom, P.nom, concat(P.nom, ' ', if(P.pnom IS NULL, '', P.pnom)) AS nomp, "
            "E.idClasse AS classe, B.nom AS nom_banque, B.numero_compte, R.numero_quitancier, "
            "if(E.sexe IS NULL, '', E.sexe) AS sexe, R.classe_imprimee, R.langue_imprimee "
            "FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
            "INNER JOIN Recu R ON R.MAT_ELEVE = E.MAT INNER JOIN CLASSE C ON C.CODE = E.idClasse "
            "LEFT JOIN Banque B ON B.id = R.id_banque "
            "WHERE R.NUMERO = ?"),
        QVariantList{numero});
}

QList<QVariantMap> LoadReceiptLines(const QString& numero, const QString& matricule)
{
    // The matricule is part of the join condition, so lines come back only when the receipt
    // belongs to that student; otherwise the list is empty.
    const SqlResult rows = KVDataModule->Year().run(
        // The label the receipt printed when it was written; as the fee is
        // named now on a receipt written before that was kept.
        QStringLiteral("SELECT R.numero, F.ID, COALESCE(RF.libelle_frais, F.LIBELLE) AS LIBELLE, F.Montant, "
                       "FN.OPTIONNEL, F.PRIORITE, RF.MONTANT_DEJA_VERSE, "
                       "RF.Reduction, RF.MONTANT_DU_VERSEMENT, RF.SOLDE, R.date, R.heure "
                       "FROM RECU R INNER JOIN RECU_FRAIS RF ON R.NUMERO = RF.NUMERO_RECU AND R.mat_eleve = ? "
                       "INNER JOIN frais_niveau FN ON FN.ID = RF.id_frais_niveau "
                       "INNER JOIN FRAIS F ON F.ID = FN.ID_FRAIS "
                       "WHERE R.NUMERO = ? "
                       "ORDER BY RF.id"),
        QVariantList{matricule, numero});
    QList<QVariantMap> lines;
    for (const QSqlRecord& row : rows.rows) {
        QVariantMap line;
        // Each value goes under its field name, so callers read a line by column name whatever the
        // column order.
        for (int column = 0; column < row.count(); ++column)
            line.insert(row.fieldName(column), row.value(column));
        lines.append(line);
    }
    return lines;
}

std::optional<QString> StoredReceiptTitle()
{
    const SqlResult rows = KVDataModule->Year().run(QStringLiteral("SELECT titre_recu FROM parametre_etat LIMIT 1"));
    if (rows.isEmpty() || rows.value(QStringLiteral("titre_recu")).isNull())
        return std::nullopt;
    return rows.text(QStringLiteral("titre_recu"));
}

} // namespace ReceiptQueries
