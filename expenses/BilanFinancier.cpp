#include "expenses/BilanFinancier.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"

#include <QHash>

namespace {

QHash<QDate, Cents> parJour(const QString& sql, const QVariantList& values)
{
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    QHash<QDate, Cents> amounts;
    for (int row = 0; row < rows.size(); ++row)
        amounts.insert(rows.value(row, "jour").toDate(), CentsOf(rows.value(row, "total")));
    return amounts;
}

QHash<QDate, Cents> entrees(const QDate& debut, const QDate& fin, const QList<int>& idsFrais, bool exclure)
{
    // The period's receipts lead, found by their date: left to itself the
    // server starts from every student of the year and reaches the period
    // through each one's receipts, however short the period. A payment
    // counts on an instalment row of the receipt's own student; the student
    // (whom a valid receipt keeps) is read only to leave out the suspended,
    // and the instalment only to keep the chosen fees: each join costs a
    // look-up per payment of the period.
    QVariantList values;
    QString sql = QStringLiteral("SELECT STRAIGHT_JOIN R.date AS jour, SUM(V.montant) AS total FROM recu R ");
    if (exclure)
        sql += QStringLiteral("INNER JOIN eleve E ON E.mat = R.mat_eleve AND E.exclu = '0' ");
    sql += QStringLiteral("INNER JOIN versement V ON V.numero_recu = R.numero "
                          "INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve AND TE.mat_eleve = R.mat_eleve ");
    if (!idsFrais.isEmpty())
        sql += QStringLiteral("INNER JOIN tranche T ON T.id = TE.id_tranche AND ")
               + FeeIdCondition(QStringLiteral("T.id_frais"), idsFrais, values) + QStringLiteral(" ");
    sql += QStringLiteral("WHERE R.date BETWEEN ? AND ? AND R.etat = 'V' ");
    values << debut << fin;
    return parJour(sql + QStringLiteral("GROUP BY R.date"), values);
}

QHash<QDate, Cents> sorties(const QDate& debut, const QDate& fin, const QList<int>& idsCategories)
{
    QVariantList values{debut, fin};
    // The period's expenses lead, by their date, then their lines.
    QString sql = QStringLiteral("SELECT STRAIGHT_JOIN D.date_depense AS jour, SUM(L.mtant) AS total "
                                 "FROM depense D INNER JOIN lignedepense L ON L.id_depense = D.id "
                                 "AND D.date_depense BETWEEN ? AND ? "
                                 "INNER JOIN charge C ON C.id = L.id_charge ");
    if (!idsCategories.isEmpty())
        sql += QStringLiteral("AND ") + FeeIdCondition(QStringLiteral("C.id_categorie"), idsCategories, values)
               + QStringLiteral(" ");
    return parJour(sql + QStringLiteral("GROUP BY D.date_depense"), values);
}

} // namespace

QList<BilanFinancier::Jour> BilanFinancier::Jours(const QDate& debut, const QDate& fin, const QList<int>& idsFrais,
                                                  const QList<int>& idsCategories, bool exclureEleveSuspendu)
{
    QList<Jour> jours;
    if (!debut.isValid() || !fin.isValid() || debut > fin)
        return jours;
    const QHash<QDate, Cents> recu = entrees(debut, fin, idsFrais, exclureEleveSuspendu);
    const QHash<QDate, Cents> depense = sorties(debut, fin, idsCategories);
    for (QDate day = debut; day <= fin; day = day.addDays(1))
        jours.append({day, recu.value(day), depense.value(day)});
    return jours;
}
