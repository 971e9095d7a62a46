/*
 * Checks how a payment's receipt gets its number and what the receipt and its rows hold.
 * ReceiptNumberingTest pays through RecordPaymentInTransaction for one student owing a single
 * 160000 fee, and plants receipts straight into the year's recu table to set the highest number.
 * Each payment then reads back its number, or the rows it left behind when it failed.
 * PaymentRecordsTest calls the lower routines directly after writeBelowSaves. It checks the
 * last-save time of a user with no receipt, how unnumbered receipts keep their cents, and when a
 * bank reference is refused.
 */
#include "data/entities/UniteCBanque.h"
#include "data/writes/SaveCall.h"
#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "fees/payments/engine/PaymentRecords.h"
#include "support/RowHolder.h"

#include <QDateTime>

namespace {

// The numbering as a cashier meets it: each payment through the program's
// one save call, which writes, numbers and commits its receipt.
class ReceiptNumberingTest : public PaymentFixture {
protected:
    // Every test starts with E001 owing the one-installment 160000 fee, so each payNow has a debt
    // to pay against.
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        pension = addFee("Pension", "160000", 1, {"160000"});
        owe("E001", pension);
    }
    // A receipt the year already holds, paying nothing.
    void receipt(const QString& numero, const QString& etat = "V")
    {
        year("INSERT INTO recu (numero, mat_eleve, etat) VALUES (?, 'E001', ?)", {numero, etat});
    }
    // Goes through the full save path, so each call commits its receipt before it returns; a
    // refusal comes out as an AppError.
    PaymentReceipt payNow(double montant) { return RecordPaymentInTransaction(request("E001", montant, ids({pension}))); }
    // The number the next payment is given.
    QString next() { return payNow(1).numero; }
    int count(const char* table) { return year(QString("SELECT COUNT(*) FROM %1").arg(table)).value(0, 0).toInt(); }

    Fee pension;
};

TEST_F(ReceiptNumberingTest, ReceiptNumbersFollowTheHighestEverGiven)
{
    EXPECT_EQ(next(), "00001/12");
    const struct {
        QString highest;
        QString expected;
    } cases[] = {{"00009/12", "00010/12"}, {"00999/12", "01000/12"}, {"00041/12", "01001/12"}};
    for (const auto& c : cases) {
        receipt(c.highest);
        EXPECT_EQ(next(), c.expected) << c.highest.toStdString();
    }
    // A cancelled receipt keeps its number in the count.
    receipt("01005/12", "A");
    EXPECT_EQ(next(), "01006/12");
}

TEST_F(ReceiptNumberingTest, NumberOfADeletedLatestReceiptIsNotGivenAgain)
{
    EXPECT_EQ(next(), "00001/12");
    EXPECT_EQ(next(), "00002/12");
    // The receipt's allocation and line rows go first, then the receipt itself, so nothing under
    // 00002/12 remains; the next number still follows it.
    for (const char* table : {"versement", "recu_frais"})
        year(QString("DELETE FROM %1 WHERE numero_recu = '00002/12'").arg(table));
    year("DELETE FROM recu WHERE numero = '00002/12'");
    EXPECT_EQ(next(), "00003/12");
    // A try rolled back after its number was taken gives it back: nothing was
    // recorded under it. Another desk's receipt 00004/12, not yet committed,
    // holds the first try's renaming past the cashier's wait; the next try,
    // once that desk has rolled back, is given the same number.
    dataModule->Year().run("SET SESSION innodb_lock_wait_timeout = 1");
    PaymentReceipt receipt;
    {
        RowHolder otherDesk("INSERT INTO recu (numero, mat_eleve) VALUES ('00004/12', 'E001')", {},
                            std::chrono::milliseconds(1500));
        receipt = payNow(1);
    }
    // At least one retry shows the first try timed out; the number it had taken came back, so the
    // retry still gets 00004/12.
    EXPECT_GE(receipt.retries, 1);
    EXPECT_EQ(receipt.numero, "00004/12");
    EXPECT_EQ(next(), "00005/12");
}

TEST_F(ReceiptNumberingTest, HighestNumberThatIsNotDigitsFailsTheNumberingAndRecordsNothing)
{
    receipt("ABCDE/12");
    // The failure has to come before anything is kept: the message contains the bad number, no
    // transaction stays open and only the planted receipt is left.
    try {
        payNow(500);
        FAIL() << "numbered past a number that is not digits";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith("Une erreur est survenue :\r\n")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("ABCDE")) << error.message().toStdString();
    }
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(count("recu"), 1);
    EXPECT_EQ(count("journal"), 0);
}

TEST_F(ReceiptNumberingTest, NoReceiptIsNumberedBeyondTheYearsLast)
{
    // The highest five-digit number is already used, so the next one, 100000, would not fit the
    // form.
    receipt("99999/12");
    try {
        payNow(500);
        FAIL() << "a receipt beyond 99999";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().endsWith("Le nombre maximal de reçus de l'année (99999) est atteint."))
            << error.message().toStdString();
    }
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(count("recu"), 1);
    EXPECT_EQ(count("versement"), 0);
    EXPECT_EQ(count("journal"), 0);
    // The student's standing is as it was before any payment.
    EXPECT_EQ(standing("E001"), "0|0");
}

TEST_F(ReceiptNumberingTest, ReceiptRecordsItsTotalsBalanceAndServerMinute)
{
    payNow(75000);
    const QDateTime before = GetServerDateTime();
    const QString numero = payNow(40000).numero;
    const SqlResult row = year("SELECT * FROM recu WHERE numero = ?", {numero});
    // Worked figures: 160000 owed, 75000 paid by the first payment and 40000 now, so the balance
    // is 160000 - 75000 - 40000 = 45000.
    EXPECT_EQ(row.text("solde"), "45000");
    EXPECT_EQ(row.text("net_a_payer"), "160000");
    EXPECT_EQ(row.text("reduction"), "0");
    EXPECT_EQ(row.text("montant_deja_verse"), "75000");
    EXPECT_EQ(row.text("montant_du_versement"), "40000");
    EXPECT_EQ(row.text("mat_eleve"), "E001");
    EXPECT_EQ(row.text("etat"), "V");
    // The time is kept to the minute with zero seconds, so it can fall up to 59 s before the
    // server time read beforehand; the 60 s bound below allows for that.
    EXPECT_EQ(row.value("heure").toTime().second(), 0);
    const QDateTime recorded(row.value("date").toDate(), row.value("heure").toTime());
    EXPECT_LE(std::abs(recorded.secsTo(before)), 60);
    // The cashier's last saved payment is read back as this very receipt's date and time.
    EXPECT_EQ(getDateTimeLastSavedPayment(Cashier), recorded);
}

class PaymentRecordsTest : public PaymentFixture {
protected:
    // The engine's routines, run here without the save that calls them.
    void SetUp() override
    {
        PaymentFixture::SetUp();
        writeBelowSaves();
    }
    void receipt(const QString& numero, const QString& etat = "V")
    {
        year("INSERT INTO recu (numero, mat_eleve, etat) VALUES (?, 'E001', ?)", {numero, etat});
    }
};

TEST_F(PaymentRecordsTest, UserWithoutReceiptIsTakenAsSavingFiveDaysAgo)
{
    const QDateTime now = GetServerDateTime();
    // A user with no receipt is taken as saving 120 hours before the server time, give or take 2 s
    // between the two reads.
    EXPECT_LE(std::abs(getDateTimeLastSavedPayment("nobody").secsTo(now) - 120 * 3600), 2);
}

TEST_F(PaymentRecordsTest, LinesAndAllocationRowsKeepTheirCentsAndAnEmptyListWritesNothing)
{
    addStudent("E001", "ABENA");
    ReceiptToWrite recu;
    recu.matricule = "E001";
    recu.login = Cashier;
    recu.annee = Year;
    recu.netAPayer = 15000;
    recu.montant = 13700.5;
    dataModule->StartTransaction();
    // This first write passes no lines or allocations, so the two rows of each kind counted below
    // all come from the second write.
    WriteUnnumberedReceipt(recu, ProvisionalReceiptNumber());
    const QString provisional = ProvisionalReceiptNumber();
    // Amounts with fractions such as 1000.25 and 0.01 must read back unchanged as text, so nothing
    // on the way may round them.
    WriteUnnumberedReceipt(recu, provisional,
                           {TCRecu_Frais(provisional, 7, 1000.25, 2500.75, 1200.5, 0.01),
                            TCRecu_Frais(provisional, 8, 0, 0, 12500, 0)},
                           {TCVersement(provisional, 3, 2500.75), TCVersement(provisional, 4, 12500)});
    dataModule->CommitTransaction();
    const SqlResult lines = year("SELECT * FROM recu_frais ORDER BY id");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.text(0, "id_frais_niveau"), "7");
    EXPECT_EQ(lines.text(0, "reduction"), "1000.25");
    EXPECT_EQ(lines.text(0, "montant_deja_verse"), "2500.75");
    EXPECT_EQ(lines.text(0, "montant_du_versement"), "1200.5");
    EXPECT_EQ(lines.text(0, "solde"), "0.01");
    const SqlResult rows = year("SELECT * FROM versement ORDER BY id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.text(0, "montant"), "2500.75");
    EXPECT_EQ(rows.text(1, "id_tranche_eleve"), "4");
}

TEST_F(PaymentRecordsTest, BankReferenceNeedsAReferenceABankAndAReceipt)
{
    receipt("00001/12");
    const TCBanque banque(2, "BICEC");
    const QString refused = "Une erreur est survenue :\r\nUne erreur est survenue :Banque ou numéro de "
                            "référence ou numéro de reçu non défini";
    const struct {
        QString numero;
        QString reference;
        const TCBanque* banque;
    } cases[] = {{"00001/12", "  ", &banque}, {"00001/12", "REF-1", nullptr}, {" ", "REF-1", &banque}};
    for (const auto& c : cases) {
        try {
            UpdateReferenceBanqueRecu(c.numero, c.reference, c.banque);
            ADD_FAILURE() << "accepted " << c.reference.toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), refused);
        }
    }
    // None of the refused calls gave the receipt a bank.
    EXPECT_TRUE(year("SELECT id_banque FROM recu").value("id_banque").isNull());
    UpdateReferenceBanqueRecu("00001/12", "REF-1", &banque);
    const SqlResult row = year("SELECT id_banque, numero_quitancier FROM recu");
    EXPECT_EQ(row.text("id_banque"), "2");
    EXPECT_EQ(row.text("numero_quitancier"), "REF-1");
}

} // namespace
