#include "fees/accounts/FeeIdList.h"
#include "data/entities/UniteCEleve.h"
#include "support/YearBeforeItsKey.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/payments/engine/OpenFees.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/OpenFeesText.h"
#include "fees/payments/PaymentFixture.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>

namespace {

// The open fees as they were read before they became one statement: five
// correlated subqueries per fee, then the instalments in a second round trip.
// Kept as the reference the single read must match row for row.
QList<OpenFee> referenceOpenFees(const QString& matricule, const QList<int>& idsFrais)
{
    QList<OpenFee> fees;
    if (idsFrais.isEmpty())
        return fees;
    QVariantList values{matricule, matricule};
    const QString sql =
        QStringLiteral(
            "SELECT F.ID, F.LIBELLE, FN.ID AS ID_FRAIS_NIVEAU, F.MONTANT, F.Priorite, "
            "(SELECT SUM(TE.MONTANT) FROM Tranche_Eleve TE INNER JOIN Tranche T ON T.id = TE.id_tranche "
            " WHERE TE.Mat_Eleve = E.Mat AND T.ID_FRAIS = F.ID AND TE.ETAT = 'V') AS TOTAL_A_VERSE, "
            "(SELECT SUM(V.MONTANT) FROM Versement V "
            " INNER JOIN Tranche_Eleve TE ON V.id_tranche_eleve = TE.id "
            " INNER JOIN Tranche T ON T.id = TE.id_tranche "
            " INNER JOIN Recu R ON (R.numero = V.numero_recu AND R.etat = 'V') "
            " WHERE TE.Mat_Eleve = E.Mat AND T.ID_FRAIS = F.ID AND TE.ETAT = 'V') AS TOTAL_VERSE, "
            "(SELECT SUM(V.Montant) FROM VERSEMENT V INNER JOIN TRANCHE_ELEVE TE ON V.ID_TRANCHE_ELEVE = TE.ID "
            " INNER JOIN TRANCHE T ON TE.ID_TRANCHE = T.ID "
            " INNER JOIN RECU R ON (R.NUMERO = V.NUMERO_RECU AND R.MAT_ELEVE = TE.MAT_ELEVE) "
            " WHERE TE.ETAT = 'V' AND R.ETAT = 'V' AND TE.MAT_ELEVE = E.Mat AND T.ID_FRAIS = F.ID) "
            " AS DEJA_VERSE, "
            "(SELECT SUM(T.montant) FROM Tranche T INNER JOIN TRANCHE_ELEVE TE ON T.id = TE.id_tranche "
            " INNER JOIN Niveau NR ON NR.code = C.niv "
            " WHERE TE.etat = 'V' AND TE.MAT_ELEVE = E.Mat AND T.id_frais = F.ID AND EXISTS (SELECT 1 "
            " FROM Frais_Niveau FNR WHERE FNR.id_frais = F.ID AND FNR.code_niveau = C.niv AND FNR.etat = 'V')) "
            " AS REDUCTION_STANDARD, "
            "(SELECT SUM(TE.montant) FROM Tranche T INNER JOIN TRANCHE_ELEVE TE ON T.id = TE.id_tranche "
            " INNER JOIN Niveau NR ON NR.code = C.niv "
            " WHERE TE.etat = 'V' AND TE.MAT_ELEVE = E.Mat AND T.id_frais = F.ID AND EXISTS (SELECT 1 "
            " FROM Frais_Niveau FNR WHERE FNR.id_frais = F.ID AND FNR.code_niveau = C.niv AND FNR.etat = 'V')) "
            " AS REDUCTION_ELEVE, "
            "(SELECT RF.motif FROM Reduction_Frais RF WHERE RF.id_frais = F.ID AND RF.mat_eleve = ? "
            " ORDER BY RF.id LIMIT 1) AS MOTIF "
            "FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
            "INNER JOIN Classe C ON C.CODE = E.idCLASSE "
            "INNER JOIN FRAIS_NIVEAU FN ON (FN.code_niveau = C.niv AND FN.ETAT = 'V') "
            "INNER JOIN FRAIS F ON F.ID = FN.ID_FRAIS "
            "WHERE E.MAT = ? AND ")
        + FeeIdCondition(QStringLiteral("F.id"), idsFrais, values)
        + QStringLiteral(" ORDER BY F.Priorite ASC, F.Libelle ASC, F.ID ASC, FN.ID ASC");
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    QSet<int> seen;
    for (int row = 0; row < rows.size(); ++row) {
        const QVariant due = rows.value(row, "TOTAL_A_VERSE");
        if (due.isNull() || CentsOf(rows.value(row, "TOTAL_VERSE")) >= CentsOf(due))
            continue;
        OpenFee fee;
        fee.idFrais = rows.value(row, "ID").toInt();
        if (seen.contains(fee.idFrais))
            continue;
        seen.insert(fee.idFrais);
        fee.libelle = rows.text(row, "LIBELLE");
        fee.idFraisNiveau = rows.value(row, "ID_FRAIS_NIVEAU").toInt();
        fee.montant = CentsOf(rows.value(row, "MONTANT"));
        fee.priorite = rows.value(row, "Priorite").toInt();
        fee.dejaVerse = CentsOf(rows.value(row, "DEJA_VERSE"));
        fee.reduction = ReductionFromSums(rows.value(row, "REDUCTION_STANDARD"), rows.value(row, "REDUCTION_ELEVE"));
        fee.motifReduction = rows.text(row, "MOTIF");
        fees.append(fee);
    }
    if (fees.isEmpty())
        return fees;

    QList<int> ids;
    QHash<int, OpenFee*> byId;
    for (OpenFee& fee : fees) {
        ids.append(fee.idFrais);
        byId.insert(fee.idFrais, &fee);
    }
    QVariantList instalmentValues{matricule};
    const SqlResult instalments = KVDataModule->Year().run(
        QStringLiteral(
            "SELECT TE.id AS id_tranche_eleve, T.Ordre, TE.Montant AS Montant_Eleve, T.ID_Frais, "
            "(SELECT SUM(V.montant) FROM Versement V "
            " INNER JOIN Recu R ON (V.numero_recu = R.numero AND R.etat = 'V') "
            " WHERE V.ID_TRANCHE_ELEVE = TE.id AND R.mat_eleve = TE.MAT_ELEVE) AS total_versement "
            "FROM TRANCHE T INNER JOIN TRANCHE_ELEVE TE ON (TE.ID_TRANCHE = T.ID AND TE.etat = 'V') "
            "WHERE TE.MAT_ELEVE = ? AND TE.Montant > 0 AND ")
            + FeeIdCondition(QStringLiteral("T.ID_FRAIS"), ids, instalmentValues)
            + QStringLiteral(" ORDER BY T.ID_FRAIS ASC, T.ORDRE ASC, TE.id ASC"),
        instalmentValues);
    for (int row = 0; row < instalments.size(); ++row) {
        OpenInstalment instalment;
        instalment.idTrancheEleve = instalments.value(row, "id_tranche_eleve").toInt();
        instalment.ordre = instalments.value(row, "Ordre").toInt();
        instalment.montantEleve = CentsOf(instalments.value(row, "Montant_Eleve"));
        instalment.dejaVerse = CentsOf(instalments.value(row, "total_versement"));
        if (instalment.due() > 0)
            byId.value(instalments.value(row, "ID_Frais").toInt())->instalments.append(instalment);
    }
    return fees;
}

QStringList describe(const QList<OpenFee>& fees)
{
    return OpenFeesText::Describe(fees);
}

// E001 of 6E owes on many kinds of fee: partly and fully paid instalments,
// cancelled receipts, a classmate's receipt paying on his row, reductions (one
// down to nothing), an optional fee, a fee linked twice to his level, a
// withdrawn row, a withdrawn link and a fee of another level.
class OpenFeesTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addLevel("5E");
        addClass("5EA", "5E");
        addStudent("E001", "ABENA");
        addStudent("E002", "BELLA");
        addStudent("E003", "CHOUPO");
        addStudent("E004", "DIKA", "5EA");

        inscription = addFee("Inscription", "10000", 1, {"10000"});
        pension = addFee("Pension", "60000", 2, {"30000", "20000", "10000"});
        tenue = addFee("Tenue", "8000", 2, {"5000", "3000"});
        cantine = addFee("Cantine", "20000", 3, {"20000"});
        transport = addFee("Transport", "10000", 4, {"5000", "5000"});
        bus = addFee("Bus", "5000", 4, {"5000"});
        retire = addFee("Retiré", "4000", 5, {"4000"});
        autre = addFee("Autre niveau", "7000", 1, {"7000"}, "5E");
        fees = {inscription, pension, tenue, cantine, transport, bus, retire, autre};

        rowsInscription = owe("E001", inscription);
        rowsPension = owe("E001", pension, {"30000", "15000", "0"});
        rowsTenue = owe("E001", tenue, {"5000", "2000"});
        owe("E001", cantine, {"0"});
        const QList<int> rowsTransport = owe("E001", transport);
        const QList<int> rowsBus = owe("E001", bus);
        owe("E001", retire);
        owe("E002", inscription);
        owe("E002", pension);
        owe("E004", autre);

        // Tenue linked twice to 6E, as in a year made before the key that
        // refuses it; the canteen optional; the last fee's link withdrawn.
        beforeTheKey = std::make_unique<YearBeforeItsKey>("frais_niveau", "frais_niveau_valide",
                                                          "code_niveau, id_frais, lien_valide");
        year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, '6E')", {tenue.id});
        year("UPDATE frais_niveau SET optionnel = '1' WHERE id = ?", {cantine.link});
        year("UPDATE frais_niveau SET etat = 'A' WHERE id = ?", {retire.link});
        reduce(pension, "Enfant du personnel");
        reduce(pension, "Second motif");
        reduce(tenue, "Fratrie");
        reduce(cantine, "Bourse");

        // Withdrawn rows of the pension, one paid before it was withdrawn.
        const QList<int> withdrawnRows = owe("E001", pension);
        for (int row : withdrawnRows)
            year("UPDATE tranche_eleve SET etat = 'A' WHERE id = ?", {row});
        const int withdrawn = withdrawnRows.first();

        receipt("00001/12", "E001", "V", {{rowsInscription[0], "4000"}, {rowsPension[0], "30000"},
                                          {rowsTransport[0], "5000"}, {rowsTransport[1], "5000"},
                                          {withdrawn, "1000"}});
        receipt("00002/12", "E001", "A", {{rowsInscription[0], "6000"}, {rowsPension[1], "15000"}});
        receipt("00003/12", "E001", "V", {{rowsPension[1], "2500.50"}});
        // A classmate's receipts on E001's rows: they count as paid on the fee
        // but not as paid by him.
        receipt("00004/12", "E002", "V", {{rowsTenue[0], "5000"}, {rowsBus[0], "5000"}});
        receipt("00005/12", "E002", "A", {{rowsTenue[1], "2000"}});
    }

    std::unique_ptr<YearBeforeItsKey> beforeTheKey;

    void reduce(const Fee& fee, const QString& motif)
    {
        year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'E001', 1, ?)",
             {fee.id, motif});
    }
    void receipt(const QString& numero, const QString& mat, const QString& etat,
                 const QList<QPair<int, QString>>& paid)
    {
        year("INSERT INTO recu (numero, mat_eleve, etat) VALUES (?, ?, ?)", {numero, mat, etat});
        for (const auto& [row, montant] : paid)
            year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)",
                 {numero, row, montant});
    }
    QList<int> idsOf(const QList<Fee>& list) const
    {
        QList<int> ids;
        for (const Fee& fee : list)
            ids.append(fee.id);
        return ids;
    }

    Fee inscription, pension, tenue, cantine, transport, bus, retire, autre;
    QList<Fee> fees;
    QList<int> rowsInscription, rowsPension, rowsTenue;
};

TEST_F(OpenFeesTest, OneReadGivesWhatTheFeeAndInstalmentStatementsGave)
{
    struct Case {
        QString mat;
        QList<Fee> fees;
    };
    const QList<Case> cases = {
        {"E001", fees},
        {"E001", {bus, tenue, pension}},
        {"E001", {cantine, transport}},
        {"E001", {}},
        {"E002", fees},
        {"E003", fees},
        {"E004", fees},
        {"E999", fees},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mat + " " + ids(c.fees)).toStdString());
        dataModule->StartTransaction();
        const QStringList reference = describe(referenceOpenFees(c.mat, idsOf(c.fees)));
        const QStringList read = describe(LoadOpenFees(c.mat, idsOf(c.fees)));
        dataModule->RollbackTransaction();
        EXPECT_EQ(read, reference);
    }

    // The fixture reaches every distinction: the inscription partly paid, the
    // pension's first row paid and its reduction, the classmate's payment on
    // the uniform counted as paid on the fee but not by him, its reduction
    // counted once though it has two links to the level.
    dataModule->StartTransaction();
    const QStringList e001 = describe(LoadOpenFees("E001", idsOf(fees)));
    dataModule->RollbackTransaction();
    EXPECT_EQ(e001, QStringList({
                        QString("%1 Inscription link=%2 amount=1000000 prio=1 paid=400000 reduction=0 motif=")
                            .arg(inscription.id)
                            .arg(inscription.link),
                        QString("  row=%1 order=1 his=1000000 paid=400000").arg(rowsInscription[0]),
                        QString("%1 Pension link=%2 amount=6000000 prio=2 paid=3250050 reduction=1500000 "
                                "motif=Enfant du personnel")
                            .arg(pension.id)
                            .arg(pension.link),
                        QString("  row=%1 order=2 his=1500000 paid=250050").arg(rowsPension[1]),
                        QString("%1 Tenue link=%2 amount=800000 prio=2 paid=0 reduction=100000 motif=Fratrie")
                            .arg(tenue.id)
                            .arg(tenue.link),
                        QString("  row=%1 order=1 his=500000 paid=0").arg(rowsTenue[0]),
                        QString("  row=%1 order=2 his=200000 paid=0").arg(rowsTenue[1]),
                    }));
}

TEST_F(OpenFeesTest, FeesComeInTheServersOrderOfPriorityAndLabel)
{
    // Tied priorities whose labels the server's collation sorts apart from
    // their bytes (case, accents), and a fee without a priority, which the
    // server puts first: the payment pays them in that order.
    addStudent("E005", "ESSOMBA");
    QList<Fee> list;
    for (const char* libelle : {"examen blanc", "École", "Bus scolaire", "cantine du soir", "Sans priorité"})
        list.append(addFee(QString::fromUtf8(libelle), "1000", 6, {"1000"}));
    year("UPDATE frais SET priorite = NULL WHERE id = ?", {list.last().id});
    for (const Fee& fee : list)
        owe("E005", fee);

    QVariantList values;
    QStringList serverOrder;
    for (const QVariant& libelle : year("SELECT libelle FROM frais WHERE " + FeeIdCondition("id", idsOf(list), values)
                                            + " ORDER BY priorite, libelle, id",
                                        values)
                                       .column("libelle"))
        serverOrder.append(libelle.toString());
    QStringList read;
    for (const OpenFee& fee : LoadOpenFees("E005", idsOf(list)))
        read.append(fee.libelle);
    EXPECT_EQ(read, serverOrder);
    EXPECT_EQ(read, QStringList({"Sans priorité", "Bus scolaire", "cantine du soir", "École", "examen blanc"}));
}

TEST_F(OpenFeesTest, TotalsReadWithThePaymentsOpenFeesAreTheFormsAndTheStandingTestsOnes)
{
    // A payment takes the student's reduction, what he has paid and what he
    // still owes over all his fees from its open-fee reading; the form shows
    // the totals' own statements, and the good-standing test its own: they
    // must agree on every fixture student, paid-up fees included (the canteen
    // reduced to nothing is not open), a fee linked twice, a withdrawn link
    // and a withdrawn row paid before it was withdrawn, a classmate's receipts
    // on his rows, another level, nobody.
    const QList<QPair<QString, QList<Fee>>> cases = {
        {"E001", fees},
        {"E001", {bus, tenue, pension}},
        {"E001", {cantine, transport}},
        {"E001", {cantine}},
        {"E002", fees},
        {"E003", fees},
        {"E004", fees},
        {"E999", fees},
    };
    for (const auto& [mat, list] : cases) {
        SCOPED_TRACE((mat + " " + ids(list)).toStdString());
        const QVariant niveau =
            year("SELECT C.niv FROM eleve E INNER JOIN classe C ON C.code = E.idclasse WHERE E.mat = ?", {mat})
                .value("niv");
        const OpenFeesReading reading = ReadOpenFees(mat, idsOf(list), {niveau, 1, {}, {}});
        EXPECT_EQ(reading.reduction, PaymentEntryRules::LoadReduction(mat, ids(list)));
        EXPECT_EQ(reading.dejaVerse, ToCents(TotalDejaverser(mat, ids(list))));
        EXPECT_EQ(reading.resteSurTousSesFrais,
                  CentsOf(year("SELECT " + TCEleve::ResteDuSql() + " AS reste", TCEleve::ResteDuValues(mat))
                              .value("reste")));
    }
    EXPECT_EQ(ReadOpenFees("E001", idsOf({cantine}), {"6E", 1, {}, {}}).reduction, 2000000);
}

TEST_F(OpenFeesTest, TheFormsTotalsFromTheSummaryAreThoseOfTheRows)
{
    // The form reads its totals from the balance summary: they must be what
    // the row statements give on every fixture student, every fee ("")
    // included.
    const QList<QPair<QString, QString>> cases = {
        {"E001", ids(fees)}, {"E001", ids({bus, tenue, pension})}, {"E001", ids({cantine, transport})},
        {"E001", ids({pension})}, {"E001", ""}, {"E002", ids(fees)}, {"E003", ids(fees)},
        {"E004", ids(fees)}, {"E004", ""}, {"E999", ids(fees)},
    };
    const auto expectRowTotals = [&](const char* where) {
        for (const auto& [mat, list] : cases) {
            SCOPED_TRACE((QString(where) + " " + mat + " [" + list + "]").toStdString());
            const QString niveau =
                year("SELECT C.niv FROM eleve E INNER JOIN classe C ON C.code = E.idclasse WHERE E.mat = ?", {mat})
                    .text("niv");
            const PaymentEntryRules::Totals shown = PaymentEntryRules::LoadTotals(niveau, mat, list);
            EXPECT_EQ(shown.aVerser, ToCents(TotalAverser(niveau, list)));
            EXPECT_EQ(shown.dejaVerse, ToCents(TotalDejaverser(mat, list)));
            EXPECT_EQ(shown.reduction, ToCents(ReductionListeFrais(mat, list)));
        }
    };
    // The fixture's payment on a withdrawn row is what the summary leaves out.
    expectRowTotals("summary");
    EXPECT_EQ(PaymentEntryRules::LoadTotals("6E", "E001", ids({pension})).dejaVerse, 3350050);
    // The uniform, linked twice to his level, counts once: its catalogue
    // amount and his reduction on it (8000 by the catalogue, 7000 in his rows).
    const PaymentEntryRules::Totals tenueOnce = PaymentEntryRules::LoadTotals("6E", "E001", ids({tenue}));
    EXPECT_EQ(tenueOnce.aVerser, 800000);
    EXPECT_EQ(tenueOnce.reduction, 100000);
}

} // namespace
