#include "fees/payments/engine/StudentAccountSnapshot.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCEleve.h"
#include "fees/accounts/PaymentTotals.h"

QString StudentAccountSnapshot::Columns(const QString& matricule, const QString& codeClasse,
                                        const QList<int>& idsFrais, QVariantList& values)
{
    // Each total is the statement it is read with elsewhere (the payment
    // form's totals, the good-standing test), so that what the payment checks
    // is what the form showed; none depends on the row, so the server works
    // each out once. Values are appended in the order of their placeholders.
    values.append(codeClasse);
    QString sql = QStringLiteral(", ")
                  + TotalAverserSql(QStringLiteral("(SELECT niv FROM classe WHERE code = ?)"), idsFrais, values)
                  + QStringLiteral(" AS A_VERSER, ");
    sql += TotalDejaverserSql(matricule, idsFrais, values) + QStringLiteral(" AS DEJA_VERSE, ");
    sql += TCEleve::ResteDuSql() + QStringLiteral(" AS RESTE, ");
    values.append(TCEleve::ResteDuValues(matricule));
    return sql + QStringLiteral("P.nom AS NOM, P.pnom AS PRENOM, E.idclasse AS CLASSE, "
                                "(SELECT B.id FROM banque B WHERE B.id = 1) AS CAISSE");
}

StudentAccountSnapshot StudentAccountSnapshot::FromRow(const SqlResult& rows, Cents reduction)
{
    StudentAccountSnapshot snapshot;
    if (rows.isEmpty())
        return snapshot;
    snapshot.totals.aVerser = CentsOf(rows.value(0, "A_VERSER"));
    snapshot.totals.reduction = reduction;
    snapshot.totals.dejaVerse = CentsOf(rows.value(0, "DEJA_VERSE"));
    snapshot.resteSurTousSesFrais = CentsOf(rows.value(0, "RESTE"));
    snapshot.personneTrouvee = true;
    snapshot.nom = rows.text(0, "NOM");
    snapshot.prenom = rows.text(0, "PRENOM");
    snapshot.classe = rows.text(0, "CLASSE");
    snapshot.idCaisse = rows.value(0, "CAISSE");
    return snapshot;
}
