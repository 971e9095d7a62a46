/*
 * Sums the money received and spent on each calendar day of a period, each with one grouped
 * statement run through one helper that binds the period's two bounds. The single-date totals call
 * the period readers with that day as both bounds and read its entry.
 */
#include "fees/payments/engine/DailyTotals.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"

using PaymentErrors::Prefixed;

namespace {

// Rows of (jour, TOTAL), one per day of the period that has some.
QMap<QDate, double> parJour(const QString& sql, const QDate& debut, const QDate& fin)
{
    return Prefixed(PaymentErrors::QueryFailed, [&] {
        // The bounds go to the two placeholders of BETWEEN in order, so both end days are
        // included.
        const SqlResult rows = KVDataModule->Year().run(sql, {debut, fin});
        QMap<QDate, double> totals;
        // Each total passes through cents before becoming a double.
        for (int row = 0; row < rows.size(); ++row)
            totals.insert(rows.value(row, "jour").toDate(), FromCents(CentsOf(rows.value(row, "TOTAL"))));
        return totals;
    });
}

} // namespace

QMap<QDate, double> TotalEntreesParJour(bool ElevesNonExclusSeulement, const QDate& debut, const QDate& fin)
{
    QString sql = QStringLiteral("SELECT R.date AS jour, SUM(V.MONTANT) AS TOTAL "
                                 "FROM VERSEMENT V  INNER JOIN RECU R ON V.NUMERO_RECU = R.NUMERO ");
    // With the flag, the join keeps only allocation rows whose instalment row belongs to the
    // receipt's student, and only students whose exclu is '0'.
    if (ElevesNonExclusSeulement)
        sql += QStringLiteral("INNER JOIN Tranche_Eleve TE ON TE.id = V.ID_TRANCHE_ELEVE "
                              "AND TE.mat_eleve = R.mat_eleve "
                              "INNER JOIN Eleve E ON E.mat = TE.MAT_ELEVE AND E.exclu = '0' ");
    sql += QStringLiteral("WHERE R.ETAT = 'V' AND R.date BETWEEN ? AND ? GROUP BY R.date");
    return parJour(sql, debut, fin);
}

QMap<QDate, double> TotalSortiesParJour(const QDate& debut, const QDate& fin)
{
    return parJour(QStringLiteral("SELECT D.date_depense AS jour, SUM(L.MTANT) AS TOTAL "
                                  "FROM Lignedepense L INNER JOIN Depense D ON D.id = L.id_depense "
                                  "WHERE D.date_depense BETWEEN ? AND ? GROUP BY D.date_depense"),
                   debut, fin);
}

double TotalEntreesParDate(bool ElevesNonExclusSeulement, const QDate& Date)
{
    // A day without receipts has no entry, so value() gives 0.
    return TotalEntreesParJour(ElevesNonExclusSeulement, Date, Date).value(Date);
}

double TotalSortiesParDate(const QDate& Date)
{
    return TotalSortiesParJour(Date, Date).value(Date);
}
