#include "fees/payments/engine/OpenFees.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"

namespace {

// The columns of the statement below, in their order.
enum Column {
    IdFrais,
    Libelle,
    MontantFrais,
    Priorite,
    IdFraisNiveau,
    NiveauConnu,
    IdTrancheEleve,
    Ordre,
    MontantEleve,
    MontantStandard,
    VerseSurLaLigne,
    VerseParLui,
    Motif,
};

// One row per valid instalment row of the student on each valid link of a
// listed fee to his level: a fee linked twice comes twice, its links in order.
// What valid receipts paid on each row is read once for all his rows, both
// over any receipt (whether the fee is still open) and over his own (what he
// has paid, on the fee and on the instalment).
QString openFeeRowsSql(const QList<int>& idsFrais, const QString& moreColumns, QVariantList& values)
{
    return QStringLiteral(
               "SELECT F.id, F.libelle, F.montant, F.priorite, FN.id, N.code IS NOT NULL, "
               "TE.id, T.ordre, TE.montant, T.montant, PV.verse, PV.verse_eleve, "
               "(SELECT RF.motif FROM reduction_frais RF WHERE RF.id_frais = F.id AND RF.mat_eleve = E.mat "
               " ORDER BY RF.id LIMIT 1)")
           + moreColumns
           + QStringLiteral(
               " FROM eleve E INNER JOIN personne P ON P.mat = E.mat "
               "INNER JOIN classe C ON C.code = E.idclasse "
               "LEFT JOIN niveau N ON N.code = C.niv "
               "INNER JOIN frais_niveau FN ON (FN.code_niveau = C.niv AND FN.etat = 'V') "
               "INNER JOIN frais F ON F.id = FN.id_frais "
               "INNER JOIN tranche T ON T.id_frais = F.id "
               "INNER JOIN tranche_eleve TE ON (TE.id_tranche = T.id AND TE.mat_eleve = E.mat AND TE.etat = 'V') "
               "LEFT JOIN (SELECT V.id_tranche_eleve, SUM(V.montant) AS verse, "
               "  SUM(CASE WHEN R.mat_eleve = PTE.mat_eleve THEN V.montant END) AS verse_eleve "
               "  FROM tranche_eleve PTE INNER JOIN versement V ON V.id_tranche_eleve = PTE.id "
               "  INNER JOIN recu R ON (R.numero = V.numero_recu AND R.etat = 'V') "
               "  WHERE PTE.mat_eleve = ? AND PTE.etat = 'V' GROUP BY V.id_tranche_eleve) PV "
               " ON PV.id_tranche_eleve = TE.id "
               "WHERE E.mat = ? AND ")
           + FeeIdCondition(QStringLiteral("F.id"), idsFrais, values)
           + QStringLiteral(" ORDER BY F.priorite ASC, F.libelle ASC, F.id ASC, FN.id ASC, T.ordre ASC, TE.id ASC");
}

// A fee's rows summed as they are read.
struct FeeSums {
    OpenFee fee;
    int links = 0;
    bool niveauConnu = false;
    Cents aVerser = 0;
    Cents verse = 0;       // through any valid receipt
    Cents standard = 0;    // the standard amounts of his rows
    Cents montantEleve = 0;

    // A fee reduced to nothing is not open: nothing is below nothing.
    bool open() const { return verse < aVerser; }
    // His reduction as the payment's totals count it: once per link of the fee
    // to his level, and only when his level exists.
    Cents reduction() const { return niveauConnu ? (standard - montantEleve) * links : 0; }
};

FeeSums startFee(const SqlResult& rows, int row)
{
    FeeSums sums;
    sums.fee.idFrais = rows.value(row, IdFrais).toInt();
    sums.fee.libelle = rows.value(row, Libelle).toString();
    sums.fee.montant = CentsOf(rows.value(row, MontantFrais));
    sums.fee.priorite = rows.value(row, Priorite).toInt();
    sums.fee.idFraisNiveau = rows.value(row, IdFraisNiveau).toInt();
    sums.fee.motifReduction = rows.value(row, Motif).toString();
    sums.niveauConnu = rows.value(row, NiveauConnu).toInt() != 0;
    return sums;
}

void addInstalmentRow(FeeSums& sums, const SqlResult& rows, int row)
{
    OpenInstalment instalment;
    instalment.idTrancheEleve = rows.value(row, IdTrancheEleve).toInt();
    instalment.ordre = rows.value(row, Ordre).toInt();
    instalment.montantEleve = CentsOf(rows.value(row, MontantEleve));
    instalment.dejaVerse = CentsOf(rows.value(row, VerseParLui));
    sums.aVerser += instalment.montantEleve;
    sums.verse += CentsOf(rows.value(row, VerseSurLaLigne));
    sums.standard += CentsOf(rows.value(row, MontantStandard));
    sums.montantEleve += instalment.montantEleve;
    sums.fee.dejaVerse += instalment.dejaVerse;
    // A row reduced to 0 is never open.
    if (instalment.montantEleve > 0 && instalment.due() > 0)
        sums.fee.instalments.append(instalment);
}

// A fee read in full: its reduction counts whether it is open or not.
void closeFee(OpenFeesReading& reading, FeeSums& sums)
{
    if (sums.links == 0)
        return;
    reading.reduction += sums.reduction();
    if (!sums.open())
        return;
    sums.fee.reduction = sums.reduction();
    reading.fees.append(std::move(sums.fee));
}

} // namespace

OpenFeesReading ReadOpenFees(const QString& matricule, const QList<int>& idsFrais, const QString& moreColumns,
                             const QVariantList& moreValues)
{
    OpenFeesReading reading;
    if (idsFrais.isEmpty())
        return reading;
    QVariantList values = moreValues;
    values.append({matricule, matricule});
    const QString sql = openFeeRowsSql(idsFrais, moreColumns, values);
    reading.rows = KVDataModule->Year().run(sql, values);
    const SqlResult& rows = reading.rows;
    // The rows come fee after fee, each fee's links one after the other: the
    // first link's rows are summed, the others only counted.
    FeeSums sums;
    int link = 0;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.value(row, IdFrais).toInt() != sums.fee.idFrais || sums.links == 0) {
            closeFee(reading, sums);
            sums = startFee(rows, row);
            link = 0;
        }
        const int rowLink = rows.value(row, IdFraisNiveau).toInt();
        if (rowLink != link) {
            link = rowLink;
            ++sums.links;
        }
        if (link == sums.fee.idFraisNiveau)
            addInstalmentRow(sums, rows, row);
    }
    closeFee(reading, sums);
    return reading;
}

QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais)
{
    return ReadOpenFees(matricule, idsFrais).fees;
}
