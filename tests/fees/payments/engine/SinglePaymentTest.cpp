/*
 * Tests recording one student's payment through RecordPaymentInTransaction. They cover how the
 * amount is spread over open instalments by fee priority, which number and bank a receipt gets,
 * which amounts are refused and leave nothing written, and how many statements one save sends.
 * Before each test the fixture gives the student two fees. doPay wraps the recording call and
 * checks that no transaction stays open afterwards. Each test then reads the year's tables back
 * through year(), allocation() and lines() and compares what was written.
 */
#include "data/entities/UniteCBanque.h"
#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "platform/sql/SqlRunner.h"

#include <QRegularExpression>

namespace {

// Fee A (priority 1, instalments 10000 and 10000) and fee B (priority 2, one
// instalment of 5000), nothing paid yet.
class SinglePaymentTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        // B is created before A, so the A-first allocations expected below cannot come from
        // creation order; they follow A's priority of 1.
        b = addFee("B", "5000", 2, {"5000"});
        a = addFee("A", "20000", 1, {"10000", "10000"});
        // owe returns the ids of the student's tranche_eleve rows for a fee, one per instalment;
        // rowOf and the reduction test pick instalments from these lists by position.
        rowsB = owe("E001", b);
        rowsA = owe("E001", a);
    }

    // A payment as the payment form records it: the program's one call that
    // writes, numbers and commits; the number it gave (empty when nothing
    // was recorded).
    QString doPay(double montant, const TCBanque* banque = nullptr, const QString& reference = {},
                  const QString& listeIdFrais = {})
    {
        // An empty fee list means both fees, given as a then b.
        PaymentRequest payment = request("E001", montant, listeIdFrais.isEmpty() ? ids({a, b}) : listeIdFrais);
        payment.banque = banque;
        payment.referenceBanque = reference;
        const PaymentReceipt receipt = RecordPaymentInTransaction(payment);
        // This check runs only when the call returns: it holds both when a receipt is recorded and
        // when nothing is (empty number), but not when the call throws.
        EXPECT_FALSE(dataModule->InTransaction());
        return receipt.numero;
    }
    // Builds the "rowId:amount" text that allocation() returns; for example, rowOf(rowsA, 1,
    // "2000") is the id of A's second instalment followed by ":2000".
    QString rowOf(const QList<int>& rows, int i, const QString& amount)
    {
        return QString::number(rows[i]) + ":" + amount;
    }

    Fee a, b;
    QList<int> rowsA, rowsB;
};

TEST_F(SinglePaymentTest, AmountIsSpreadOverTheMostUrgentFeeFirstAndStopsWhenUsedUp)
{
    const struct {
        double montant;
        QStringList rows;
        QStringList feeLinks;
    } cases[] = {
        {12000, {rowOf(rowsA, 0, "10000"), rowOf(rowsA, 1, "2000")}, {QString::number(a.link)}},
        {20000, {rowOf(rowsA, 0, "10000"), rowOf(rowsA, 1, "10000")}, {QString::number(a.link)}},
        {25000,
         {rowOf(rowsA, 0, "10000"), rowOf(rowsA, 1, "10000"), rowOf(rowsB, 0, "5000")},
         {QString::number(a.link), QString::number(b.link)}},
    };
    // Each case first empties recu, versement and recu_frais so the student starts with nothing
    // paid. Trace of 12000: A's first instalment takes 10000 and its second takes the remaining
    // 2000, so B is untouched and only A's link appears.
    for (const auto& c : cases) {
        year("DELETE FROM recu");
        year("DELETE FROM versement");
        year("DELETE FROM recu_frais");
        const QString numero = doPay(c.montant);
        EXPECT_EQ(allocation(numero), c.rows) << c.montant;
        QStringList links;
        for (const QString& line : lines(numero))
            links.append(line.section('|', 0, 0));
        EXPECT_EQ(links, c.feeLinks) << c.montant;
    }
    // Only the receipt of the last case (25000) survives the deletions; its lines show A taking
    // 20000 and B taking 5000.
    EXPECT_EQ(lines(year("SELECT numero FROM recu").text("numero")),
              QStringList({QString::number(a.link) + "|0|0|20000|0", QString::number(b.link) + "|0|0|5000|0"}));
}

TEST_F(SinglePaymentTest, FeesOfEqualPriorityGoByLabelAndAReducedToNothingInstalmentIsSkipped)
{
    // With both fees at priority 1, label order puts A first. A's first instalment is cut to 0 and
    // skipped, so all 7000 lands on A's second.
    year("UPDATE frais SET priorite = 1");
    year("UPDATE tranche_eleve SET montant = 0 WHERE id = ?", {rowsA[0]});
    const QString numero = doPay(7000);
    EXPECT_EQ(allocation(numero), QStringList({rowOf(rowsA, 1, "7000")}));
    EXPECT_EQ(year("SELECT solde FROM recu_frais").text("solde"), "3000");  // 20000 - 10000 reduced - 7000
}

TEST_F(SinglePaymentTest, StudentWithNothingOpenGetsNoReceiptAndAnAmountOfNothingIsRefused)
{
    // 25000 settles everything and takes the first number; after that nothing is open, so 100
    // yields an empty number and writes no receipt.
    EXPECT_EQ(doPay(25000), "00001/12");
    EXPECT_EQ(doPay(100), "");
    try {
        doPay(0);
        ADD_FAILURE() << "an amount of nothing recorded";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), PaymentEntryRules::VersementNul);
    }
    // One receipt and one journal row: neither the payment with nothing open nor the refused zero
    // left any trace.
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 1);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").value("n").toInt(), 1);
}

TEST_F(SinglePaymentTest, ReceiptGoesToTheBankGivenElseToTheCashDeskWithItsOwnNumber)
{
    const TCBanque bicec(2, "BICEC");
    const auto bankOf = [this](const QString& numero) {
        const SqlResult row = year("SELECT id_banque, numero_quitancier FROM recu WHERE numero = ?", {numero});
        const QString banque = row.value("id_banque").isNull() ? QString() : row.text("id_banque");
        return banque + "|" + row.text("numero_quitancier");
    };
    // No bank 1: the receipt keeps no bank.
    EXPECT_EQ(bankOf(doPay(1000)), "|");
    addBank(1, "Caisse");
    addBank(2, "BICEC");
    // Once bank 1 exists, a payment with no bank is put on it, and numero_quitancier takes the
    // receipt's own number.
    EXPECT_EQ(bankOf(doPay(1000)), "1|00002/12");
    // The bank reference is stored without its surrounding spaces.
    EXPECT_EQ(bankOf(doPay(1000, &bicec, "  VR-778  ")), "2|VR-778");
    try {
        // A reference given without a bank is refused.
        doPay(1000, nullptr, "VR-779");
        FAIL() << "no failure";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Une erreur est survenue :\r\nUne erreur est "
                                   "survenue :Banque ou numéro de référence ou numéro de reçu non défini");
    }
    // Three receipts from four calls: the refused call wrote none.
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 3);
}

TEST_F(SinglePaymentTest, AnAmountAboveWhatRemainsIsRefusedAndRecordsNothing)
{
    try {
        // One centime above the 25000 still owed.
        doPay(25000.01);
        FAIL() << "no failure";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), PaymentEntryRules::MontantTropEleve);
    }
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 0);
}

TEST_F(SinglePaymentTest, ASaveAsksTheServerSixStatementsAtMostAndReadsNothingTwice)
{
    // Every statement of a save is a round trip the cashier waits for, and
    // the checks run inside it. The heaviest save: through a bank, paying him
    // up, so that his empty mark rows are looked for too.
    addBank(2, "BICEC");
    const TCBanque bicec(2, "BICEC");
    PaymentRequest settling = request("E001", 25000, ids({a, b}));
    settling.banque = &bicec;
    settling.referenceBanque = "VR-1";
    QStringList sent;
    // Collects every statement sent, with its whitespace collapsed; the observer is removed right
    // after the call so later statements are not counted.
    SqlRunner::SetStatementObserver(
        [&](const QString& sql, const QVariantList&, const QVariantMap&) { sent.append(sql.simplified()); });
    const PaymentReceipt receipt = RecordPaymentInTransaction(settling);
    SqlRunner::SetStatementObserver({});
    ASSERT_EQ(receipt.outcome, PaymentReceipt::Outcome::Recorded);
    EXPECT_TRUE(receipt.enRegle);
    EXPECT_LE(sent.size(), 6) << sent.join("\n").toStdString();
    // The student's eleve row must be read exactly once in the whole save.
    EXPECT_EQ(sent.filter(QRegularExpression("\\b(FROM|JOIN) eleve\\b", QRegularExpression::CaseInsensitiveOption))
                  .size(),
              1)
        << "his row is read by its lock alone";
}

TEST_F(SinglePaymentTest, AReceiptWrittenInOneCallKeepsItsCentsBankAndReference)
{
    // A payment through a bank, in cents, through the year's procedure that
    // makes all of it.
    addBank(2, "BICEC");
    const TCBanque bicec(2, "BICEC");
    const auto payFor = [&](const QString& mat) {
        PaymentRequest payment = request(mat, 22500.75, ids({a, b}));
        payment.banque = &bicec;
        payment.referenceBanque = "VR-9";
        return RecordPaymentInTransaction(payment);
    };
    const auto written = [&](const QString& numero) {
        return year("SELECT CONCAT_WS('|', net_a_payer, reduction, montant_deja_verse, montant_du_versement, solde, "
                    "login_utilisateur, etat, numero_quitancier, id_banque, marque IS NOT NULL) AS r "
                    "FROM recu WHERE numero = ?",
                    {numero})
                   .text("r")
               + " / "
               + year("SELECT GROUP_CONCAT(CONCAT_WS('|', id_frais_niveau, reduction, montant_deja_verse, "
                      "montant_du_versement, solde) ORDER BY id_frais_niveau SEPARATOR ', ') AS r "
                      "FROM recu_frais WHERE numero_recu = ?",
                      {numero})
                     .text("r")
               + " / "
               + year("SELECT GROUP_CONCAT(CONCAT_WS('|', T.id_frais, T.ordre, V.montant) ORDER BY T.id_frais, T.ordre "
                      "SEPARATOR ', ') AS r FROM versement V "
                      "INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve "
                      "INNER JOIN tranche T ON T.id = TE.id_tranche WHERE V.numero_recu = ?",
                      {numero})
                     .text("r");
    };
    // 22500.75 of the 25000 owed leaves a balance of 2500.75. The "VR-9|2|1" check covers the
    // reference, bank 2 and a non-null marque.
    const QString inOneCall = written(payFor("E001").numero);
    EXPECT_TRUE(inOneCall.contains("22500.75|")) << inOneCall.toStdString();
    EXPECT_TRUE(inOneCall.contains("|2500.75")) << inOneCall.toStdString();
    EXPECT_TRUE(inOneCall.contains("VR-9|2|1")) << inOneCall.toStdString();
}

} // namespace
