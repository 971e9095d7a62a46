#include "fees/payments/engine/BalanceSummary.h"
#include "fees/payments/BalanceSumsReference.h"
#include "fees/payments/OpenFeesText.h"
#include "fees/payments/PaymentFixture.h"

#include "data/SessionRights.h"
#include "data/DataTransaction.h"
#include "data/writes/DeleteStudents.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/engine/OpenFees.h"
#include "fees/payments/engine/StudentAccountSnapshot.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/PaymentLedgerAudit.h"
#include "fees/setup/ApplyReduction.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "support/WriteFixtures.h"

#include <QFile>
#include <QMap>

#include <functional>

namespace {

// Two levels; an inscription, a pension of two instalments and an optional
// canteen for 6E, the pension attached to 5E through the level set-up. Each
// step below writes as the program (or a sibling program) does; after each,
// the balance summary must equal the sums read from the rows themselves, and
// the balance list must give what its former joins gave.
class BalanceSummaryTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // Some rows are written by the engine's routines, without their save.
        writeBelowSaves();
        grantRights(Cashier, {SessionRights::StudentDeletion, "PARAMETRE_FRAIS_PAR_NIVEAU"});
        addLevel("5E");
        addClass("5EA", "5E");
        addInscriptionPensionCanteen(inscription, pension, cantine);
        addStudent("E001", "ABENA");
        addStudent("E002", "BELLA");
        addStudent("E003", "CHOUPO");
        addStudent("E004", "DJOMO");
        addStudent("E005", "EKANI", "5EA");
        addStudent("E006", "FOUDA", "5EA");
        for (const QString mat : {"E001", "E002", "E003", "E004"}) {
            owe(mat, inscription);
            owe(mat, pension);
        }
        owe("E002", cantine);
        owe("E004", cantine);
    }

    // Per student and fee, "total|due|paid" in cents; rows all at zero left
    // out (the summary keeps them, the rows themselves give none).
    QMap<QString, QString> sums(const QString& sql)
    {
        const SqlResult rows = year(sql);
        QMap<QString, QString> map;
        for (int row = 0; row < rows.size(); ++row) {
            const Cents total = CentsOf(rows.value(row, "total"));
            const Cents due = CentsOf(rows.value(row, "montant_a_verser"));
            const Cents paid = CentsOf(rows.value(row, "montant_verse"));
            if (total == 0 && due == 0 && paid == 0)
                continue;
            map.insert(rows.text(row, "mat_eleve").toUpper() + "/" + rows.text(row, "id_frais"),
                       QStringLiteral("%1|%2|%3").arg(total).arg(due).arg(paid));
        }
        return map;
    }

    // Per instalment row, "paid|paid by his own receipts" in cents; rows at
    // zero left out (the summary may keep them or have none).
    QMap<int, QString> paidPerRow(const QString& sql)
    {
        const SqlResult rows = year(sql);
        QMap<int, QString> map;
        for (int row = 0; row < rows.size(); ++row) {
            const Cents paid = CentsOf(rows.value(row, "verse"));
            const Cents hisOwn = CentsOf(rows.value(row, "verse_par_lui"));
            if (paid != 0 || hisOwn != 0)
                map.insert(rows.value(row, "id_tranche_eleve").toInt(), QStringLiteral("%1|%2").arg(paid).arg(hisOwn));
        }
        return map;
    }

    // What was paid on each instalment row, from its payment rows.
    static QString paidPerRowFromRows()
    {
        return QStringLiteral("SELECT V.id_tranche_eleve, SUM(IF(R.numero IS NULL, 0, V.montant)) AS verse, "
                              "SUM(IF(R.mat_eleve = TE.mat_eleve, V.montant, 0)) AS verse_par_lui "
                              "FROM versement V LEFT JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve "
                              "LEFT JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V' "
                              "GROUP BY V.id_tranche_eleve");
    }

    QStringList listRows(const QString& sql, const QVariantList& values = {})
    {
        const SqlResult result = dataModule->Year().run(sql, values);
        QStringList lines;
        for (int row = 0; row < result.size(); ++row) {
            QStringList cells;
            for (const char* column : {"mat", "nom", "code_classe", "TOTAL", "TOTAL_A_VERSE", "TOTAL_VERSE"})
                cells.append(result.text(row, column));
            lines.append(cells.join('|'));
        }
        return lines;
    }

    // The summary against the rows, then the year's balance list (all fees,
    // then the pension alone, then those who owe) against its former joins.
    void expectSummaryFollowsTheRows(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        const QMap<QString, QString> reference = sums(BalanceSummary::FromRows());
        EXPECT_EQ(sums("SELECT * FROM solde_eleve_frais"), reference);
        EXPECT_FALSE(reference.isEmpty());
        EXPECT_EQ(paidPerRow("SELECT * FROM verse_tranche_eleve"), paidPerRow(paidPerRowFromRows()));

        for (const QList<Fee>& fees : {QList<Fee>{inscription, pension, cantine}, QList<Fee>{pension}}) {
            QStringList ids;
            for (const Fee& fee : fees)
                ids.append(QString::number(fee.id));
            const QString list = ids.join(", ");
            const QStringList before =
                listRows(BalanceSumsReference::BalanceList("T.id_frais IN (" + list + ")"));
            const BoundStatement all = BuildSQLListeSoldeEleves("", "", list, {}, false, false, false, false);
            EXPECT_EQ(listRows(all.sql, all.values), before) << list.toStdString();

            QStringList owing;
            for (const QString& line : before) {
                const QStringList cells = line.split('|');
                if (CentsOf(cells[4]) - CentsOf(cells[5]) > 0)
                    owing.append(line);
            }
            const BoundStatement owe = BuildSQLListeSoldeEleves("", "", list, {}, false, true, false, false);
            EXPECT_EQ(listRows(owe.sql, owe.values), owing) << list.toStdString();
        }
    }

    PaymentReceipt payFor(const QString& mat, double montant)
    {
        return pay(request(mat, montant, ids({inscription, pension, cantine})));
    }

    int rowOf(const QString& mat, int tranche)
    {
        return year("SELECT id FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche = ?", {mat, tranche})
            .value("id")
            .toInt();
    }

    // What a year database held before what was paid on each instalment
    // row, but for the summary's triggers, which its upgrade replaces (here
    // they call procedures that are gone: nothing is written meanwhile).
    void dropPaidPerRow()
    {
        year("DROP TABLE verse_tranche_eleve");
        for (const char* routine : {"verse_versement", "verse_recu", "recompter_verse_tranche_eleve"})
            year(QStringLiteral("DROP PROCEDURE %1").arg(routine));
    }

    // The summary's triggers, as the year database holds them.
    QString triggers()
    {
        const SqlResult rows = year("SELECT TRIGGER_NAME, ACTION_STATEMENT FROM information_schema.TRIGGERS "
                                    "WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME");
        QStringList all;
        for (int row = 0; row < rows.size(); ++row)
            all.append(rows.text(row, "TRIGGER_NAME") + ": " + rows.text(row, "ACTION_STATEMENT"));
        return all.join('\n');
    }

    Fee inscription, pension, cantine;
};

TEST_F(BalanceSummaryTest, SummaryEqualsTheRowsAfterEveryKindOfWrite)
{
    QString cancelled;
    int deleted = 0;
    const struct {
        const char* step;
        std::function<void()> write;
    } steps[] = {
        {"instalment rows written", [] {}},
        {"a fee attached to a level through its set-up",
         [&] {
             ParametrageFraisParNiveau::AttacherFrais(pension.id, "5E", false, Year, Cashier,
                                                      *ParametrageFraisParNiveau::LiensDuNiveau("5E"));
         }},
        {"a reduction below the catalogue",
         [&] {
             year("INSERT INTO motif_reduction (id, motif, typeReduction, valeurReduction) "
                  "VALUES (1, 'Bourse', 'Montant variable', 30000)");
             RunInTransaction([&] {
                 applyReduction(TCFrais(pension.id, "Pension", 45000, 2), "E003",
                                TCMotifReduction(1, "Bourse", "Montant variable", 30000), 12500.25, Cashier);
             });
         }},
        {"payments, each numbered from its provisional number",
         [&] {
             payFor("E001", 5000);
             payFor("E002", 30000.50);
             cancelled = payFor("E002", 1000).numero;
             payFor("E003", 12000);
             payFor("E004", 58000);
             payFor("E005", 7000);
         }},
        {"a receipt cancelled", [&] { RunInTransaction([&] { CancelPayment(cancelled, Cashier); }); }},
        {"a cancelled receipt made valid again (a sibling program)",
         [&] { year("UPDATE recu SET etat = 'V' WHERE numero = ?", {cancelled}); }},
        {"a receipt renamed with its rows in one statement",
         [&] {
             year("UPDATE recu R, versement V SET R.numero = '~renomme', V.numero_recu = '~renomme' "
                  "WHERE R.numero = ? AND V.numero_recu = ?",
                  {cancelled, cancelled});
             year("UPDATE versement V, recu R SET R.numero = ?, V.numero_recu = ? "
                  "WHERE R.numero = '~renomme' AND V.numero_recu = '~renomme'",
                  {cancelled, cancelled});
         }},
        {"a paid instalment row withdrawn",
         [&] { year("UPDATE tranche_eleve SET etat = 'A' WHERE id = ?", {rowOf("E002", pension.tranches[0])}); }},
        {"an optional fee withdrawn from a student, then his receipt cancelled",
         [&] {
             year("UPDATE tranche_eleve SET etat = 'A' WHERE mat_eleve = 'E004' AND id_tranche IN (?, ?)",
                  {cantine.tranches[0], cantine.tranches[1]});
             const QString latest =
                 year("SELECT numero FROM recu WHERE mat_eleve = 'E004' AND etat = 'V' ORDER BY numero DESC")
                     .text("numero");
             RunInTransaction([&] { CancelPayment(latest, Cashier); });
         }},
        {"a paid instalment row deleted",
         [&] {
             deleted = rowOf("E001", inscription.tranches[0]);
             year("DELETE FROM tranche_eleve WHERE id = ?", {deleted});
         }},
        {"paid instalment rows given to another student and renumbered, a deleted one written again",
         [&] {
             year("UPDATE tranche_eleve SET mat_eleve = 'E001' WHERE id = ?", {rowOf("E004", pension.tranches[0])});
             year("UPDATE tranche_eleve SET id = 99998 WHERE id = ?", {rowOf("E003", pension.tranches[0])});
             year("INSERT INTO tranche_eleve (id, mat_eleve, id_tranche, montant) VALUES (?, 'E001', ?, 10000)",
                  {deleted, inscription.tranches[0]});
         }},
        {"a receipt with an excess allotted to nothing, a row of another student and a missing row",
         [&] {
             year("INSERT INTO recu (numero, mat_eleve, montant_du_versement) VALUES ('00900/12', 'E003', 9000)");
             year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES "
                  "('00900/12', ?, 2000), ('00900/12', ?, 3000), ('00900/12', 999999, 500)",
                  {rowOf("E003", pension.tranches[1]), rowOf("E002", pension.tranches[1])});
         }},
        {"payment rows written before their receipt",
         [&] {
             year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES ('00901/12', ?, 400)",
                  {rowOf("E003", inscription.tranches[0])});
             year("INSERT INTO recu (numero, mat_eleve, montant_du_versement) VALUES ('00901/12', 'E003', 400)");
         }},
        {"a payment row's amount and instalment row changed",
         [&] {
             year("UPDATE versement SET montant = 2500 WHERE numero_recu = '00900/12' AND montant = 2000");
             year("UPDATE versement SET id_tranche_eleve = ? WHERE numero_recu = '00901/12'",
                  {rowOf("E003", pension.tranches[0])});
         }},
        {"a receipt given to another student, then back",
         [&] {
             year("UPDATE recu SET mat_eleve = 'E002' WHERE numero = '00900/12'");
             expectSummaryFollowsTheRows("receipt of E002");
             year("UPDATE recu SET mat_eleve = 'E003' WHERE numero = '00900/12'");
         }},
        {"an instalment's amount changed and another moved to the canteen",
         [&] {
             year("UPDATE tranche SET montant = 21000 WHERE id = ?", {pension.tranches[0]});
             year("UPDATE tranche SET id_frais = ? WHERE id = ?", {cantine.id, pension.tranches[1]});
         }},
        {"an instalment deleted under paid rows, then written again",
         [&] {
             year("DELETE FROM tranche WHERE id = ?", {inscription.tranches[0]});
             expectSummaryFollowsTheRows("inscription instalment missing");
             year("INSERT INTO tranche (id, id_frais, ordre, montant) VALUES (?, ?, 1, 9000)",
                  {inscription.tranches[0], inscription.id});
         }},
        {"a payment row and a receipt deleted",
         [&] {
             year("DELETE FROM versement WHERE numero_recu = '00900/12' AND id_tranche_eleve = 999999");
             year("DELETE FROM recu WHERE numero = '00901/12'");
         }},
        {"a student deleted with his receipts", [&] { DeleteStudents(Cashier, WriteFixtures::StudentsAsListed({"E002"})); }},
        {"a fee retired from a level once its receipt there is cancelled",
         [&] {
             const QString latest = year("SELECT numero FROM recu WHERE mat_eleve = 'E005'").text("numero");
             RunInTransaction([&] { CancelPayment(latest, Cashier); });
             EXPECT_EQ(ParametrageFraisParNiveau::RetirerFrais(pension.id, "5E", Year, Cashier,
                                                              *ParametrageFraisParNiveau::LiensDuNiveau("5E")),
                       ParametrageFraisParNiveau::Retrait::Annule);
         }},
    };
    for (const auto& step : steps) {
        step.write();
        expectSummaryFollowsTheRows(step.step);
    }
}

// The ledger audit tells an instalment row whose kept sums are not what its
// payment rows give.
TEST_F(BalanceSummaryTest, TheLedgerAuditFindsAnInstalmentRowsSumsThatAreNotItsRows)
{
    payFor("E001", 5000);
    // (The fixture's students of 5E, who owe nothing, are not in good standing.)
    const QStringList before = PaymentLedgerAudit::Run(Year);
    const QString id = year("SELECT id_tranche_eleve FROM verse_tranche_eleve WHERE verse > 0").text("id_tranche_eleve");
    year("UPDATE verse_tranche_eleve SET verse_par_lui = verse_par_lui - 1 WHERE id_tranche_eleve = ?", {id});
    QStringList found = PaymentLedgerAudit::Run(Year);
    for (const QString& problem : before)
        found.removeOne(problem);
    ASSERT_EQ(found.size(), 1) << found.join("\n").toStdString();
    EXPECT_TRUE(found[0].startsWith("Tranche d'élève " + id + " : ")) << found[0].toStdString();
}

// An existing year database gets the summary from its upgrade file: the table
// filled from the rows, and the triggers that keep it up to date afterwards.
TEST_F(BalanceSummaryTest, UpgradeFileFillsTheSummaryOfAnExistingYear)
{
    // Whatever happens here, the next cases find the schema of year.sql.
    struct SchemaRestored {
        ~SchemaRestored() { TestServer::instance().createYearDatabase(Year); }
    } restored;
    payFor("E001", 5000);
    payFor("E002", 30000.50);
    const QString numero = payFor("E004", 1000).numero;
    RunInTransaction([&] { CancelPayment(numero, Cashier); });
    year("UPDATE tranche_eleve SET montant = 15000 WHERE mat_eleve = 'E003' AND id_tranche = ?",
         {pension.tranches[1]});

    // What a year database held before the summary.
    dropPaidPerRow();
    for (const char* table : {"tranche_eleve", "versement", "recu", "tranche"})
        for (const char* when : {"ajout", "retrait", "modif"})
            year(QStringLiteral("DROP TRIGGER %1_solde_%2").arg(table, when));
    year("DROP TABLE solde_eleve_frais");
    for (const char* routine : {"solde_tranche_eleve", "solde_versement", "solde_recu", "solde_tranche"})
        year(QStringLiteral("DROP PROCEDURE %1").arg(routine));
    year("UPDATE tranche_eleve SET etat = 'A' WHERE mat_eleve = 'E001' AND id_tranche = ?", {pension.tranches[0]});
    // Not upgraded yet, the lists work the same sums out from the rows.
    const QString list = QString("%1, %2, %3").arg(inscription.id).arg(pension.id).arg(cantine.id);
    const BoundStatement all = BuildSQLListeSoldeEleves("", "", list, {}, false, false, false, false);
    EXPECT_EQ(listRows(all.sql, all.values),
              listRows(BalanceSumsReference::BalanceList("T.id_frais IN (" + list + ")")));
    EXPECT_FALSE(listRows(all.sql, all.values).isEmpty());

    TestServer::instance().loadFile(YearDatabase,
                                    QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/solde_eleve_frais.sql"));
    expectSummaryFollowsTheRows("upgraded");
    payFor("E003", 2000);
    expectSummaryFollowsTheRows("paid after the upgrade");
}

// A year database that has the balance summary gets what was paid on each
// instalment row from its own upgrade file; until then a payment reads it
// from the payment rows. The file changes nothing in a year without the
// summary, or with the table already.
TEST_F(BalanceSummaryTest, UpgradeFileAddsWhatWasPaidOnEachInstalmentRow)
{
    struct SchemaRestored {
        ~SchemaRestored() { TestServer::instance().createYearDatabase(Year); }
    } restored;
    const QString upgrade = QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/verse_tranche_eleve.sql");
    const QList<int> fees{inscription.id, pension.id, cantine.id};
    payFor("E001", 5000);
    payFor("E002", 30000.50);
    const QString numero = payFor("E004", 1000).numero;
    RunInTransaction([&] { CancelPayment(numero, Cashier); });
    // As the payment form lists them, and as a payment reads them under his lock.
    const auto readings = [&] {
        QStringList lines;
        for (const QString mat : {"E001", "E002", "E004"}) {
            lines += OpenFeesText::Describe(LoadOpenFees(mat, fees));
            RunInTransaction([&] {
                lines += OpenFeesText::Describe(
                    ReadOpenFees(mat, fees, StudentAccountSnapshot::Read("6E", fees, QVariant(1))));
            });
        }
        return lines;
    };
    const QStringList read = readings();
    EXPECT_GT(read.size(), 6);

    dropPaidPerRow();
    EXPECT_EQ(readings(), read);
    TestServer::instance().loadFile(YearDatabase, upgrade);
    expectSummaryFollowsTheRows("upgraded");
    EXPECT_EQ(readings(), read);
    payFor("E002", 2000);
    expectSummaryFollowsTheRows("paid after the upgrade");

    // Loaded again, it counts the sums again.
    year("UPDATE verse_tranche_eleve SET verse = verse + 1");
    TestServer::instance().loadFile(YearDatabase, upgrade);
    expectSummaryFollowsTheRows("loaded again");

    // Without the summary's table or one of its procedures, it changes nothing.
    const QString kept = triggers();
    year("DROP PROCEDURE solde_tranche");
    EXPECT_ANY_THROW(TestServer::instance().loadFile(YearDatabase, upgrade));
    EXPECT_EQ(triggers(), kept);
    year("DROP TABLE solde_eleve_frais");
    EXPECT_ANY_THROW(TestServer::instance().loadFile(YearDatabase, upgrade));
    EXPECT_EQ(triggers(), kept);
    EXPECT_TRUE(year("SHOW TABLES LIKE 'verse_tranche_eleve'").size() == 1);
}

// The upgrades create what year.sql creates, word for word.
TEST(BalanceSummaryUpgrade, UpgradeFilesHoldTheSchemasSummariesAsTheyStand)
{
    const auto read = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    };
    const QString schema = read(QStringLiteral(ORVANE_SOURCE_DIR "/db/year.sql"));
    const qsizetype start = schema.indexOf(QStringLiteral("CREATE TABLE solde_eleve_frais"));
    ASSERT_GT(start, 0);
    EXPECT_TRUE(read(QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/solde_eleve_frais.sql")).contains(schema.mid(start)));

    // The other one holds its table, procedures and triggers as year.sql
    // defines them, each replacing what it finds.
    const QString upgrade = read(QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/verse_tranche_eleve.sql"));
    const auto definition = [&](const QString& head) {
        const qsizetype at = schema.indexOf(head);
        EXPECT_GT(at, start) << head.toStdString();
        const qsizetype end = schema.indexOf(QStringLiteral("\n\n"), at);
        QString text = schema.mid(at, end < 0 ? -1 : end - at).trimmed();
        return text.replace(0, head.indexOf(' '), QStringLiteral("CREATE OR REPLACE"));
    };
    QStringList heads{"CREATE PROCEDURE verse_versement(", "CREATE PROCEDURE verse_recu(",
                      "CREATE PROCEDURE recompter_verse_tranche_eleve("};
    for (const char* table : {"tranche_eleve", "versement", "recu"})
        for (const char* when : {"ajout", "retrait", "modif"})
            heads.append(QStringLiteral("CREATE TRIGGER %1_solde_%2 ").arg(table, when));
    for (const QString& head : heads)
        EXPECT_TRUE(upgrade.contains(definition(head))) << head.toStdString();
    QString table = definition(QStringLiteral("CREATE TABLE verse_tranche_eleve ("));
    table.chop(1);  // its ';': the table is created with its rows
    EXPECT_TRUE(upgrade.contains(table + QStringLiteral("\nSELECT ")));
}

} // namespace
