#include "fees/payments/engine/StudentAccountSnapshot.h"

#include <algorithm>

PaymentRead StudentAccountSnapshot::Read(const QVariant& niveau, const QVariant& idBanque)
{
    // His totals are counted from the rows themselves; what he is to pay
    // comes from the links his lock read (see From).
    PaymentRead read;
    read.niveau = niveau;
    read.idBanque = idBanque;
    read.moreColumns = QStringLiteral(", P.nom AS NOM, P.pnom AS PRENOM, B.id AS BANQUE");
    return read;
}

StudentAccountSnapshot StudentAccountSnapshot::From(const OpenFeesReading& reading, const QString& codeClasse,
                                                    Cents aVerser)
{
    StudentAccountSnapshot snapshot;
    const SqlResult& rows = reading.rows;
    if (rows.isEmpty())
        return snapshot;
    snapshot.totals.aVerser = aVerser;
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
