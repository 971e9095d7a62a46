/*
 * Checks that the kept sums in solde_eleve_frais and verse_tranche_eleve equal what the fee,
 * instalment, payment and receipt rows give. The writes come both from the program's routines and
 * from raw SQL of the kinds a sibling program issues. SetUp writes the students and their debts.
 * The main test then runs a list of writes in order, each building on the rows the earlier ones
 * left. After each write it compares the summary tables with BalanceSummary::FromRows and a
 * per-row query, and the balance list with BalanceSumsReference::BalanceList. Two further tests
 * corrupt the kept sums: the ledger audit must name the changed row, and the upgrade recount must
 * restore the sums so that later payments keep them right.
 */
#include "fees/payments/engine/BalanceSummary.h"
#include "data/writes/SaveCall.h"
#include "fees/payments/BalanceSumsReference.h"
#include "fees/payments/OpenFeesText.h"
#include "fees/payments/PaymentFixture.h"

#include "data/SessionRights.h"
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
        // These rights let the later DeleteStudents call and the level fee set-up calls run as the
        // cashier.
        grantRights(Cashier, {SessionRights::StudentDeletion, "PARAMETRE_FRAIS_PAR_NIVEAU"});
        addLevel("5E");
        addClass("5EA", "5E");
        addInscriptionPensionCanteen(inscription, pension, cantine);
        addStudent("E001", "ABENA");
        addStudent("E002", "BELLA");
        addStudent("E003", "CHOUPO");
        addStudent("E004", "DJOMO");
        // E005 and E006 are placed in 5EA, and SetUp writes no fee rows for them.
        addStudent("E005", "EKANI", "5EA");
        addStudent("E006", "FOUDA", "5EA");
        for (const QString mat : {"E001", "E002", "E003", "E004"}) {
            owe(mat, inscription);
            owe(mat, pension);
        }
        // Only E002 and E004 take the optional canteen, so the summary must tell students apart
        // for that fee.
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
            // The key upper-cases the matricule, so a difference of letter case between the
            // summary and the rows does not produce two entries for one student and fee.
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
        // A payment row counts as paid only when its receipt exists with etat 'V'. It counts as
        // the student's own only when the receipt's student is the instalment row's student. A row
        // that points at a missing instalment row, like 999999 below, still keeps its id from
        // versement, but it gets 0 in verse_par_lui because comparing with a NULL student is not
        // true.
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
        // The reference is computed from the rows. It must not be empty, or an empty summary table
        // would pass the comparison.
        const QMap<QString, QString> reference = sums(BalanceSummary::FromRows());
        EXPECT_EQ(sums("SELECT * FROM solde_eleve_frais"), reference);
        EXPECT_FALSE(reference.isEmpty());
        EXPECT_EQ(paidPerRow("SELECT * FROM verse_tranche_eleve"), paidPerRow(paidPerRowFromRows()));

        // The list is built once for all three fees and once for the pension alone, each with no
        // class, level, matricules or flags. It must match the reference query line for line.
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
                // cells[4] is TOTAL_A_VERSE and cells[5] is TOTAL_VERSE. A line with 10000 due and
                // 5000 paid stays as owing, while one with 10000 of 10000 paid drops out; the
                // nonEnRegle flag must give exactly these lines.
                if (CentsOf(cells[4]) - CentsOf(cells[5]) > 0)
                    owing.append(line);
            }
            const BoundStatement owe = BuildSQLListeSoldeEleves("", "", list, {}, false, true, false, false);
            EXPECT_EQ(listRows(owe.sql, owe.values), owing) << list.toStdString();
        }
    }

    // As his payment form lists them: the fees he takes (the canteen for some only).
    PaymentReceipt payFor(const QString& mat, double montant)
    {
        // The fee ids come from GetFraisToPay for this cashier and student, so only students who
        // take the canteen pay toward it.
        return pay(request(mat, montant, TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(Cashier, mat))));
    }

    int rowOf(const QString& mat, int tranche)
    {
        // The row is looked up on each use because the steps move, renumber and delete a student's
        // instalment rows.
        return year("SELECT id FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche = ?", {mat, tranche})
            .value("id")
            .toInt();
    }

    Fee inscription, pension, cantine;
};

TEST_F(BalanceSummaryTest, SummaryEqualsTheRowsAfterEveryKindOfWrite)
{
    // cancelled holds E002's 1000 receipt, which several steps reuse. deleted keeps the id of
    // E001's removed inscription row so that a later step can write a row under it again.
    QString cancelled;
    int deleted = 0;
    const struct {
        const char* step;
        std::function<void()> write;
    } steps[] = {
        {"instalment rows written", [] {}},
        {"a fee attached to a level through its set-up",
         [&] {
             // Attaches the pension to level 5E through the call the level set-up makes, passing
             // that level's current links.
             ParametrageFraisParNiveau::AttacherFrais(pension.id, "5E", false, Year, Cashier,
                                                      *ParametrageFraisParNiveau::LiensDuNiveau("5E"));
         }},
        {"a reduction below the catalogue",
         [&] {
             year("INSERT INTO motif_reduction (id, motif, typeReduction, valeurReduction) "
                  "VALUES (1, 'Bourse', 'Montant variable', 30000)");
             // The reduction runs inside a SaveCall for Write::Reduction. Its amount of 12500.25
             // is not a whole unit, so the summary's cents are checked too.
             SaveCall(Write::Reduction).Run([&] {
                 applyReduction(TCFrais(pension.id, "Pension", 45000, 2), "E003",
                                TCMotifReduction(1, "Bourse", "Montant variable", 30000), 12500.25, Cashier);
             });
         }},
        {"payments, each numbered from its provisional number",
         [&] {
             payFor("E001", 5000);
             payFor("E002", 30000.50);
             // The number of E002's 1000 receipt is kept; later steps cancel it, make it valid
             // again and rename it.
             cancelled = payFor("E002", 1000).numero;
             payFor("E003", 12000);
             payFor("E004", 58000);
             payFor("E005", 7000);
         }},
        {"a receipt cancelled", [&] { SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, cancelled, Cashier); }); }},
        {"a cancelled receipt made valid again (a sibling program)",
         [&] { year("UPDATE recu SET etat = 'V' WHERE numero = ?", {cancelled}); }},
        {"a receipt renamed with its rows in one statement",
         [&] {
             // The receipt and its payment rows take a temporary name and then get their own back.
             // Each rename is one multi-table statement, with the tables in opposite order the
             // second time, so the summary must follow payment rows that change number together
             // with their receipt.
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
             // E004's two canteen rows are withdrawn while still paid, and then his latest valid
             // receipt is cancelled. The summary must therefore take back money that sits on
             // withdrawn rows.
             year("UPDATE tranche_eleve SET etat = 'A' WHERE mat_eleve = 'E004' AND id_tranche IN (?, ?)",
                  {cantine.tranches[0], cantine.tranches[1]});
             const QString latest =
                 year("SELECT numero FROM recu WHERE mat_eleve = 'E004' AND etat = 'V' ORDER BY numero DESC")
                     .text("numero");
             SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, latest, Cashier); });
         }},
        {"a paid instalment row deleted",
         [&] {
             // The id is kept because the payment rows still name it after the delete, and a later
             // step writes a new row under that id.
             deleted = rowOf("E001", inscription.tranches[0]);
             year("DELETE FROM tranche_eleve WHERE id = ?", {deleted});
         }},
        {"paid instalment rows given to another student and renumbered, a deleted one written again",
         [&] {
             // Moves E004's paid pension row to E001 and gives E003's pension row a new id. It
             // then writes a 10000 inscription row for E001 under the deleted id, which the old
             // payment rows still point at.
             year("UPDATE tranche_eleve SET mat_eleve = 'E001' WHERE id = ?", {rowOf("E004", pension.tranches[0])});
             year("UPDATE tranche_eleve SET id = 99998 WHERE id = ?", {rowOf("E003", pension.tranches[0])});
             year("INSERT INTO tranche_eleve (id, mat_eleve, id_tranche, montant) VALUES (?, 'E001', ?, 10000)",
                  {deleted, inscription.tranches[0]});
         }},
        {"a receipt with an excess allotted to nothing, a row of another student and a missing row",
         [&] {
             // The receipt says 9000 but its rows allot only 5500: 2000 on E003's row, 3000 on
             // E002's row, and 500 on a row id that does not exist.
             year("INSERT INTO recu (numero, mat_eleve, montant_du_versement) VALUES ('00900/12', 'E003', 9000)");
             year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES "
                  "('00900/12', ?, 2000), ('00900/12', ?, 3000), ('00900/12', 999999, 500)",
                  {rowOf("E003", pension.tranches[1]), rowOf("E002", pension.tranches[1])});
         }},
        {"payment rows written before their receipt",
         [&] {
             // The payment row is written first, and the per-row reference counts it as paid only
             // once its receipt exists.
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
             // This check runs while the receipt belongs to E002, so the share counted as his own
             // moves from E003's row to E002's row.
             expectSummaryFollowsTheRows("receipt of E002");
             year("UPDATE recu SET mat_eleve = 'E003' WHERE numero = '00900/12'");
         }},
        {"an instalment's amount changed and another moved to the canteen",
         [&] {
             // One pension instalment changes amount and the other moves to the canteen fee, so
             // totals shift between fees for every student holding those rows.
             year("UPDATE tranche SET montant = 21000 WHERE id = ?", {pension.tranches[0]});
             year("UPDATE tranche SET id_frais = ? WHERE id = ?", {cantine.id, pension.tranches[1]});
         }},
        {"an instalment deleted under paid rows, then written again",
         [&] {
             // Deleting the inscription instalment leaves paid rows pointing at nothing. The check
             // in between covers that state before the instalment is written again at 9000.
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
        {"a student deleted with his receipts, once they are cancelled",
         [&] {
             year("UPDATE recu SET etat = 'A' WHERE mat_eleve = 'E002'");
             // DeleteStudents runs as the cashier, using the deletion right granted in SetUp,
             // after all of E002's receipts were set to 'A'.
             DeleteStudents(Cashier, WriteFixtures::StudentsAsListed({"E002"}));
         }},
        {"a fee retired from a level once its receipt there is cancelled",
         [&] {
             const QString latest = year("SELECT numero FROM recu WHERE mat_eleve = 'E005'").text("numero");
             SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, latest, Cashier); });
             // E005's receipt is cancelled first, and only then must retiring the pension from 5E
             // give the Annule outcome.
             EXPECT_EQ(ParametrageFraisParNiveau::RetirerFrais(pension.id, "5E", Year, Cashier,
                                                              *ParametrageFraisParNiveau::LiensDuNiveau("5E")),
                       ParametrageFraisParNiveau::Retrait::Annule);
         }},
    };
    // The steps run in order and build on each other's rows, so inserting or reordering one
    // changes what every later step sees.
    for (const auto& step : steps) {
        step.write();
        expectSummaryFollowsTheRows(step.step);
    }
}

// The ledger audit tells an instalment row whose kept sums are not what its
// payment rows give.
TEST_F(BalanceSummaryTest, TheLedgerAuditFindsAnInstalmentRowsSumsThatAreNotItsRows)
{
    // The payment leaves at least one instalment row with verse above zero for the audit to look
    // at.
    payFor("E001", 5000);
    // (The fixture's students of 5E, who owe nothing, are not in good standing.)
    const QStringList before = PaymentLedgerAudit::Run(Year);
    const QString id = year("SELECT id_tranche_eleve FROM verse_tranche_eleve WHERE verse > 0").text("id_tranche_eleve");
    // Lowering verse_par_lui by one on a single row makes its kept sums differ from its payment
    // rows, so exactly one new problem must name that row's id.
    year("UPDATE verse_tranche_eleve SET verse_par_lui = verse_par_lui - 1 WHERE id_tranche_eleve = ?", {id});
    // Problems already reported before the change, such as those of the 5E students, are removed
    // one by one, so only what the change adds is left.
    QStringList found = PaymentLedgerAudit::Run(Year);
    for (const QString& problem : before)
        found.removeOne(problem);
    ASSERT_EQ(found.size(), 1) << found.join("\n").toStdString();
    EXPECT_TRUE(found[0].startsWith("Tranche d'élève " + id + " : ")) << found[0].toStdString();
}

// The upgrade of an existing year counts its sums again from the rows,
// whatever they held; the triggers keep them from there.
TEST_F(BalanceSummaryTest, TheUpgradesRecountGivesTheSumsOfTheRows)
{
    payFor("E001", 5000);
    payFor("E002", 30000.50);
    const QString numero = payFor("E004", 1000).numero;
    SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, numero, Cashier); });
    // Together with the payments and the cancellation above, a changed row amount and a withdrawn
    // row give the recount varied rows to sum.
    year("UPDATE tranche_eleve SET montant = 15000 WHERE mat_eleve = 'E003' AND id_tranche = ?",
         {pension.tranches[1]});
    year("UPDATE tranche_eleve SET etat = 'A' WHERE mat_eleve = 'E001' AND id_tranche = ?", {pension.tranches[0]});
    // Sums an earlier year's triggers left wrong, or never wrote.
    year("UPDATE verse_tranche_eleve SET verse = verse + 1");
    year("DELETE FROM verse_tranche_eleve WHERE verse_par_lui = 5000");
    year("UPDATE solde_eleve_frais SET montant_verse = montant_verse + 5, total = 0");
    year("DELETE FROM solde_eleve_frais WHERE mat_eleve = 'E002'");

    // Runs the upgrade's recount script on the year database; it must rebuild both summary tables
    // from the rows, whatever they held before.
    TestServer::instance().loadFile(YearDatabase, QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/recount.sql"));
    expectSummaryFollowsTheRows("counted again");
    // A payment after the recount checks that the triggers go on from the recounted sums.
    payFor("E003", 2000);
    expectSummaryFollowsTheRows("paid after the upgrade");
}

} // namespace
