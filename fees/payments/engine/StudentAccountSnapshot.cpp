#include "fees/payments/engine/StudentAccountSnapshot.h"
#include "fees/payments/engine/FeesAsShown.h"

#include <algorithm>

PaymentRead StudentAccountSnapshot::Read(const QVariant& niveau, const QVariant& idBanque)
{
    // His totals are counted from the rows themselves; what he is to pay
    // from the links of his level, read by the same statement and held as
    // his rows' are (see From): a link or an amount changed at another desk
    // cannot come between the check of his fees and what is allotted.
    PaymentRead read;
    read.niveau = niveau;
    read.idBanque = idBanque;
    read.moreColumns = QStringLiteral(", P.nom AS NOM, P.pnom AS PRENOM, B.id AS BANQUE")
                       + FeesAsShown::LinksColumn(QStringLiteral("?"), FeesAsShown::Held);
    read.moreValues = {niveau};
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
