#include "fees/payments/engine/StudentAccountSnapshot.h"
#include "fees/accounts/PaymentTotals.h"

#include <algorithm>

PaymentRead StudentAccountSnapshot::Read(const QVariant& niveau, const QList<int>& idsFrais,
                                         const QVariant& idBanque)
{
    // What he is to pay is the statement the payment form's totals read it
    // with, so that what the payment checks is what the form showed; it does
    // not depend on the row, so the server works it out once. The other
    // totals are counted from the rows themselves.
    PaymentRead read;
    read.niveau = niveau;
    read.idBanque = idBanque;
    read.moreValues.append(niveau);
    read.moreColumns = QStringLiteral(", ") + TotalAverserSql(QStringLiteral("?"), idsFrais, read.moreValues)
                       + QStringLiteral(" AS A_VERSER, P.nom AS NOM, P.pnom AS PRENOM, B.id AS BANQUE");
    return read;
}

StudentAccountSnapshot StudentAccountSnapshot::From(const OpenFeesReading& reading, const QString& codeClasse)
{
    StudentAccountSnapshot snapshot;
    const SqlResult& rows = reading.rows;
    if (rows.isEmpty())
        return snapshot;
    snapshot.totals.aVerser = CentsOf(rows.value(0, "A_VERSER"));
    snapshot.totals.reduction = reading.reduction;
    snapshot.totals.dejaVerse = reading.dejaVerse;
    snapshot.resteSurTousSesFrais = reading.resteSurTousSesFrais;
    snapshot.personneTrouvee = true;
    snapshot.nom = rows.text(0, "NOM");
    snapshot.prenom = rows.text(0, "PRENOM");
    snapshot.classe = codeClasse;
    snapshot.idBanque = rows.value(0, "BANQUE");
    return snapshot;
}

Cents StudentAccountSnapshot::ResteHorsListe(const QList<OpenFee>& openFees) const
{
    Cents resteListe = 0;
    for (const OpenFee& fee : openFees) {
        for (const OpenInstalment& instalment : fee.instalments)
            resteListe += instalment.due();
    }
    return std::max<Cents>(0, resteSurTousSesFrais - resteListe);
}
