#include "fees/payments/engine/OpenFees.h"
#include "data/KVDataModuleU.h"
#include "fees/payments/engine/BalanceSummary.h"
#include "platform/sql/AppError.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// The columns of the statement below, in their order.
enum Column {
    IdTrancheEleve,
    EtatTrancheEleve,
    MontantEleve,
    IdFraisTranche,  // NULL when his row's instalment no longer exists
    Ordre,
    MontantStandard,
    IdFrais,         // NULL when the fee no longer exists
    Libelle,
    MontantFrais,
    Priorite,
    IdFraisNiveau,   // NULL when the fee has no valid link to his level
    NiveauConnu,
    IdReduction,     // NULL when he has no reduction on the fee
    Motif,
    Verse,           // NULL for a row nothing was paid on
    VerseParLui,
    LibelleTri,      // the label's sort key in the server's collation
};

// One row per instalment row of the student (valid or withdrawn, of any fee),
// times each valid link of its fee to his level and each reduction row of his
// on its fee, with what was paid on it; read in one pass over his rows, every
// join a key lookup.
//
// Why it is written so: the same reading as one row per open instalment, with
// nine tables joined, a grouped derived table for what was paid on each row,
// a subquery per row for the reduction's reason and his totals as subqueries
// of their own, spent more time being planned than run (every execution is
// planned again: the server keeps no plans), and read his payment rows three
// times. The optimizer searched the order of the nine tables, materialized the
// derived table, and estimated each listed fee as a range on three indexes
// (an index dive per fee and index). Here every join is a key lookup from his
// own rows outwards, no condition names the listed fees, and his level is a
// value rather than a subquery. What was paid on each row comes from the sums
// the triggers keep per instalment row (verse_tranche_eleve): joining his
// payment rows and their receipts instead multiplied his rows by his
// payments, and cost the more the more receipts he had, on every payment.
//
// The rows come in no order: his fees are put in theirs here, the most urgent
// first, then by label as the server's collation sorts it (each row carries
// its label's sort key), then by fee. Sorting the rows on the server cost a
// temporary table of all of them on every payment, more than the rest of the
// read.
QString openFeeRowsSql(const QString& moreColumns, const QString& paid, const QString& levelSql,
                       const QString& bankJoin)
{
    return QStringLiteral("SELECT TE.id, TE.etat, TE.montant, T.id_frais, T.ordre, T.montant, "
                          "F.id, F.libelle, F.montant, F.priorite, FN.id, N.code IS NOT NULL, "
                          "RF.id, RF.motif, VT.verse, VT.verse_par_lui, "
                          // The label's sort key: trailing spaces never count in the collation.
                          "WEIGHT_STRING(RTRIM(F.libelle))")
           + moreColumns
           + QStringLiteral(" FROM tranche_eleve TE INNER JOIN personne P ON P.mat = TE.mat_eleve "
                            "LEFT JOIN tranche T ON T.id = TE.id_tranche "
                            "LEFT JOIN frais F ON F.id = T.id_frais "
                            "LEFT JOIN frais_niveau FN ON (FN.id_frais = T.id_frais AND FN.code_niveau = ")
           + levelSql
           + QStringLiteral(" AND FN.etat = 'V') "
                            "LEFT JOIN niveau N ON N.code = FN.code_niveau "
                            "LEFT JOIN reduction_frais RF ON (RF.id_frais = T.id_frais AND RF.mat_eleve = TE.mat_eleve) "
                            "LEFT JOIN ")
           + paid + QStringLiteral(" VT ON VT.id_tranche_eleve = TE.id") + bankJoin
           + QStringLiteral(" WHERE TE.mat_eleve = ?");
}

const QString paidSummary = QStringLiteral("verse_tranche_eleve");

// The statement for his rows, locked for a payment (with the bank it names)
// or not.
SqlResult readRows(const QString& matricule, const PaymentRead& payment, bool forPayment)
{
    QVariantList values = payment.moreValues;
    values.append(payment.niveau);
    QString bankJoin;
    if (forPayment) {
        bankJoin = QStringLiteral(" LEFT JOIN banque B ON B.id = ?");
        values.append(payment.idBanque);
    }
    values.append(matricule);
    QString sql = openFeeRowsSql(payment.moreColumns, paidSummary, payment.niveauSql, bankJoin);
    if (forPayment)
        sql += QStringLiteral(" LOCK IN SHARE MODE");
    return KVDataModule->Year().run(sql, values);
}

// One instalment row of his, with what was paid on it.
struct InstalmentRow {
    bool valide = false;
    Cents montantEleve = 0;
    Cents standard = 0;
    int ordre = 0;
    std::optional<int> idFrais;  // of its instalment, when it exists
    Cents verse = 0;             // through any valid receipt
    Cents verseParLui = 0;       // through his own valid receipts
};

// A listed fee validly linked to his level that he has valid rows of.
struct FeeRows {
    OpenFee fee;
    QVariant prioriteLue;        // as read: NULL sorts first, as on the server
    QVariant libelleTri;         // the label's sort key, NULL for no label
    bool niveauConnu = false;    // his level exists (read with its first link)
    int idReduction = 0;         // the reduction row whose reason is kept
    QList<int> instalments;      // his valid rows of it
};

class Reader {
public:
    Reader(const SqlResult& rows, const QList<int>& idsFrais)
        : m_rows(rows), m_listed(idsFrais.cbegin(), idsFrais.cend())
    {
    }

    void read(OpenFeesReading& reading)
    {
        for (int row = 0; row < m_rows.size(); ++row) {
            const int id = m_rows.value(row, IdTrancheEleve).toInt();
            if (!m_instalments.contains(id))
                addInstalment(reading, row, id);
            addToFee(row, id);
        }
        std::sort(m_feeOrder.begin(), m_feeOrder.end(),
                  [this](int a, int b) { return comesBefore(m_fees[a], m_fees[b]); });
        for (const int idFrais : std::as_const(m_feeOrder))
            closeFee(reading, m_fees[idFrais]);
    }

private:
    QVariant value(int row, Column column) const { return m_rows.value(row, column); }

    void addInstalment(OpenFeesReading& reading, int row, int id)
    {
        InstalmentRow& instalment = m_instalments[id];
        instalment.valide = value(row, EtatTrancheEleve).toString() == QStringLiteral("V");
        instalment.montantEleve = CentsOf(value(row, MontantEleve));
        instalment.standard = CentsOf(value(row, MontantStandard));
        instalment.ordre = value(row, Ordre).toInt();
        if (!value(row, IdFraisTranche).isNull())
            instalment.idFrais = value(row, IdFraisTranche).toInt();
        instalment.verse = CentsOf(value(row, Verse));
        instalment.verseParLui = CentsOf(value(row, VerseParLui));
        if (instalment.valide)
            reading.resteSurTousSesFrais += instalment.montantEleve - instalment.verse;
        if (instalment.valide && instalment.idFrais)
            reading.validRows.append({*instalment.idFrais, id, value(row, MontantEleve), value(row, MontantStandard),
                                      value(row, Libelle).toString()});
        if (instalment.idFrais && m_listed.contains(*instalment.idFrais))
            reading.dejaVerse += instalment.verseParLui;
    }

    // His valid rows of a listed fee that exists and is linked to his level.
    void addToFee(int row, int id)
    {
        const InstalmentRow& instalment = m_instalments[id];
        if (!instalment.valide || value(row, IdFrais).isNull() || value(row, IdFraisNiveau).isNull()
            || !m_listed.contains(*instalment.idFrais))
            return;
        const int idFrais = *instalment.idFrais;
        auto found = m_fees.find(idFrais);
        if (found == m_fees.end()) {
            found = m_fees.insert(idFrais, startFee(row));
            m_feeOrder.append(idFrais);
        }
        FeeRows& fee = *found;
        // Its first link is the one its receipt lines name.
        const int link = value(row, IdFraisNiveau).toInt();
        if (link < fee.fee.idFraisNiveau) {
            fee.fee.idFraisNiveau = link;
            fee.niveauConnu = value(row, NiveauConnu).toInt() != 0;
        }
        if (!fee.instalments.contains(id))
            fee.instalments.append(id);
        const QVariant reduction = value(row, IdReduction);
        if (!reduction.isNull() && (fee.idReduction == 0 || reduction.toInt() < fee.idReduction)) {
            fee.idReduction = reduction.toInt();
            fee.fee.motifReduction = value(row, Motif).toString();
        }
    }

    // The server's order of fees: by priority, label and fee, NULL first.
    static bool comesBefore(const FeeRows& a, const FeeRows& b)
    {
        const auto key = [](const FeeRows& fee) {
            return std::make_tuple(!fee.prioriteLue.isNull(), fee.prioriteLue.toInt(), !fee.libelleTri.isNull(),
                                   fee.libelleTri.toByteArray(), fee.fee.idFrais);
        };
        return key(a) < key(b);
    }

    // The fee as its first row read gives it.
    FeeRows startFee(int row) const
    {
        FeeRows fee;
        fee.fee.idFrais = value(row, IdFrais).toInt();
        fee.fee.libelle = value(row, Libelle).toString();
        fee.fee.montant = CentsOf(value(row, MontantFrais));
        fee.fee.priorite = value(row, Priorite).toInt();
        fee.prioriteLue = value(row, Priorite);
        fee.libelleTri = value(row, LibelleTri);
        fee.fee.idFraisNiveau = value(row, IdFraisNiveau).toInt();
        fee.niveauConnu = value(row, NiveauConnu).toInt() != 0;
        return fee;
    }

    // A fee read in full: its reduction counts whether it is open or not.
    void closeFee(OpenFeesReading& reading, FeeRows& rows) const
    {
        // His rows in the order of their instalments.
        std::sort(rows.instalments.begin(), rows.instalments.end(), [this](int a, int b) {
            const int ordreA = m_instalments.value(a).ordre;
            const int ordreB = m_instalments.value(b).ordre;
            return ordreA != ordreB ? ordreA < ordreB : a < b;
        });
        Cents aVerser = 0;
        Cents verse = 0;
        Cents standard = 0;
        for (const int id : std::as_const(rows.instalments)) {
            const InstalmentRow row = m_instalments.value(id);
            aVerser += row.montantEleve;
            verse += row.verse;
            standard += row.standard;
            rows.fee.dejaVerse += row.verseParLui;
            OpenInstalment instalment{id, row.ordre, row.montantEleve, row.verseParLui};
            // A row reduced to 0 is never open.
            if (instalment.montantEleve > 0 && instalment.due() > 0)
                rows.fee.instalments.append(instalment);
        }
        // His reduction as the payment's totals count it: once, however many
        // links the fee has to his level, and only when his level exists.
        const Cents reduction = rows.niveauConnu ? standard - aVerser : 0;
        reading.reduction += reduction;
        // A fee reduced to nothing is not open: nothing is below nothing.
        if (verse >= aVerser)
            return;
        rows.fee.reduction = reduction;
        reading.fees.append(std::move(rows.fee));
    }

    const SqlResult& m_rows;
    const QSet<int> m_listed;
    QHash<int, InstalmentRow> m_instalments;
    QHash<int, FeeRows> m_fees;
    QList<int> m_feeOrder;
};

OpenFeesReading read(const QString& matricule, const QList<int>& idsFrais, const PaymentRead& payment,
                     bool forPayment)
{
    OpenFeesReading reading;
    if (idsFrais.isEmpty())
        return reading;
    reading.rows = readRows(matricule, payment, forPayment);
    Reader(reading.rows, idsFrais).read(reading);
    return reading;
}

} // namespace

QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais)
{
    return ReadOpenFeesUnlocked(matricule, idsFrais, AtHisClassLevel(matricule)).fees;
}

QString StudentLevelSql()
{
    return QStringLiteral("(SELECT C.niv FROM eleve E INNER JOIN classe C ON C.code = E.idclasse WHERE E.mat = ?)");
}

PaymentRead AtHisClassLevel(const QString& matricule)
{
    PaymentRead reading;
    reading.niveauSql = StudentLevelSql();
    reading.niveau = matricule;
    return reading;
}

OpenFeesReading ReadOpenFees(const QString& matricule, const QList<int>& idsFrais, const PaymentRead& payment)
{
    return read(matricule, idsFrais, payment, true);
}

OpenFeesReading ReadOpenFeesUnlocked(const QString& matricule, const QList<int>& idsFrais, const PaymentRead& form)
{
    return read(matricule, idsFrais, form, false);
}
