#include "fees/payments/StudentAccountSnapshot.h"
#include "data/KVDataModuleU.h"
#include "data/UniteCEleve.h"
#include "fees/accounts/PaymentTotals.h"

StudentAccountSnapshot StudentAccountSnapshot::Load(const QString& matricule, const QString& codeClasse,
                                                    const QList<int>& idsFrais, Cents reduction)
{
    // Each column is the statement its total is read with elsewhere (the
    // payment form's totals, the good-standing test), so that what the payment
    // checks is what the form showed; the reduction, the heaviest of them, comes
    // from the open-fee reading, which holds the same rows. Values are appended
    // in the order of their placeholders in the text.
    QVariantList values{codeClasse};
    QString sql = QStringLiteral("SELECT ")
                  + TotalAverserSql(QStringLiteral("(SELECT niv FROM classe WHERE code = ?)"), idsFrais, values)
                  + QStringLiteral(" AS A_VERSER, ");
    sql += TotalDejaverserSql(matricule, idsFrais, values) + QStringLiteral(" AS DEJA_VERSE, ");
    sql += TCEleve::ResteDuSql() + QStringLiteral(" AS RESTE, ");
    values.append(TCEleve::ResteDuValues(matricule));
    values.append(matricule);
    sql += QStringLiteral("P.mat AS PERSONNE, P.nom AS NOM, P.pnom AS PRENOM, EL.idclasse AS CLASSE, "
                          "(SELECT B.id FROM banque B WHERE B.id = 1) AS CAISSE "
                          "FROM eleve EL LEFT JOIN personne P ON P.mat = EL.mat WHERE EL.mat = ?");
    const SqlResult row = KVDataModule->Year().run(sql, values);

    StudentAccountSnapshot snapshot;
    snapshot.totals.aVerser = CentsOf(row.value("A_VERSER"));
    snapshot.totals.reduction = reduction;
    snapshot.totals.dejaVerse = CentsOf(row.value("DEJA_VERSE"));
    snapshot.resteSurTousSesFrais = CentsOf(row.value("RESTE"));
    snapshot.personneTrouvee = !row.value("PERSONNE").isNull() && row.value("PERSONNE").isValid();
    snapshot.nom = row.text("NOM");
    snapshot.prenom = row.text("PRENOM");
    snapshot.classe = row.text("CLASSE");
    snapshot.idCaisse = row.value("CAISSE");
    return snapshot;
}
