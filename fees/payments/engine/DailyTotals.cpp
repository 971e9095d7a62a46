#include "fees/payments/engine/DailyTotals.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"

using PaymentErrors::Prefixed;

namespace {

double total(const QString& sql, const QDate& date)
{
    return FromCents(CentsOf(KVDataModule->Year().run(sql, {date}).value("TOTAL")));
}

} // namespace

double TotalEntreesParDate(bool ElevesNonExclusSeulement, const QDate& Date)
{
    return Prefixed(PaymentErrors::QueryFailed, [&] {
        QString sql = QStringLiteral("SELECT SUM(V.MONTANT) AS TOTAL "
                                     "FROM VERSEMENT V  INNER JOIN RECU R ON V.NUMERO_RECU = R.NUMERO ");
        if (ElevesNonExclusSeulement)
            sql += QStringLiteral("INNER JOIN Tranche_Eleve TE ON TE.id = V.ID_TRANCHE_ELEVE "
                                  "AND TE.mat_eleve = R.mat_eleve "
                                  "INNER JOIN Eleve E ON E.mat = TE.MAT_ELEVE AND E.exclu = '0' ");
        sql += QStringLiteral("WHERE R.ETAT = 'V' AND R.date = ?");
        return total(sql, Date);
    });
}

double TotalSortiesParDate(const QDate& Date)
{
    return Prefixed(PaymentErrors::QueryFailed, [&] {
        return total(QStringLiteral("SELECT SUM(L.MTANT) AS TOTAL "
                                    "FROM Lignedepense L INNER JOIN Depense D ON D.id = L.id_depense "
                                    "WHERE D.date_depense = ?"),
                     Date);
    });
}
