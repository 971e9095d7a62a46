#include "data/entities/UniteCBanque.h"
#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/PaymentRecords.h"

#include <QDateTime>

namespace {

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
    QString next()
    {
        dataModule->StartTransaction();
        const QString numero = NumPens(Year);
        dataModule->RollbackTransaction();
        return numero;
    }
    QString save(double net, double reduction, double already, double amount)
    {
        dataModule->StartTransaction();
        const QString numero = SaveRecu("E001", Cashier, net, reduction, already, amount, Year);
        dataModule->CommitTransaction();
        return numero;
    }
};

TEST_F(PaymentRecordsTest, ReceiptNumbersFollowTheHighestEverGiven)
{
    EXPECT_EQ(next(), "00001/12");
    const struct {
        QString highest;
        QString expected;
    } cases[] = {{"00009/12", "00010/12"}, {"00999/12", "01000/12"}, {"00041/12", "01000/12"}};
    for (const auto& c : cases) {
        receipt(c.highest);
        EXPECT_EQ(next(), c.expected) << c.highest.toStdString();
    }
    // A cancelled receipt keeps its number in the count.
    receipt("01000/12", "A");
    EXPECT_EQ(next(), "01001/12");
}

TEST_F(PaymentRecordsTest, NumberOfADeletedLatestReceiptIsNotGivenAgain)
{
    addStudent("E001", "ABENA");
    EXPECT_EQ(save(1000, 0, 0, 500), "00001/12");
    EXPECT_EQ(save(1000, 0, 500, 500), "00002/12");
    year("DELETE FROM recu WHERE numero = '00002/12'");
    EXPECT_EQ(next(), "00003/12");
    // A failed payment gives its number back: nothing was recorded under it.
    dataModule->StartTransaction();
    EXPECT_EQ(SaveRecu("E001", Cashier, 1000, 0, 0, 1, Year), "00003/12");
    dataModule->RollbackTransaction();
    EXPECT_EQ(next(), "00003/12");
}

TEST_F(PaymentRecordsTest, HighestNumberThatIsNotDigitsFailsTheNumbering)
{
    receipt("ABCDE/12");
    dataModule->StartTransaction();
    try {
        NumPens(Year);
        FAIL() << "no failure";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
        EXPECT_TRUE(error.message().contains("ABCDE"));
    }
    dataModule->RollbackTransaction();
}

TEST_F(PaymentRecordsTest, NoReceiptIsNumberedBeyondTheYearsLast)
{
    addStudent("E001", "ABENA");
    receipt("99999/12");
    dataModule->StartTransaction();
    try {
        SaveRecu("E001", Cashier, 1000, 0, 0, 500, Year);
        FAIL() << "a receipt beyond 99999";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Une erreur est survenue :\r\nUne erreur est survenue. Opération annulée.\r\n"
                                   "Le nombre maximal de reçus de l'année (99999) est atteint.");
    }
    dataModule->RollbackTransaction();
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").text("n"), "1");
}

TEST_F(PaymentRecordsTest, ReceiptRecordsItsTotalsBalanceAndServerMinute)
{
    addStudent("E001", "ABENA");
    const QDateTime before = GetServerDateTime();
    const QString numero = save(160000, 10000, 75000, 40000);
    const SqlResult row = year("SELECT * FROM recu WHERE numero = ?", {numero});
    EXPECT_EQ(row.text("solde"), "35000");
    EXPECT_EQ(row.text("net_a_payer"), "160000");
    EXPECT_EQ(row.text("reduction"), "10000");
    EXPECT_EQ(row.text("montant_deja_verse"), "75000");
    EXPECT_EQ(row.text("montant_du_versement"), "40000");
    EXPECT_EQ(row.text("mat_eleve"), "E001");
    EXPECT_EQ(row.text("etat"), "V");
    EXPECT_EQ(row.value("heure").toTime().second(), 0);
    const QDateTime recorded(row.value("date").toDate(), row.value("heure").toTime());
    EXPECT_LE(std::abs(recorded.secsTo(before)), 60);
    EXPECT_EQ(getDateTimeLastSavedPayment(Cashier), recorded);
    // Receipts are only numbered inside a transaction.
    EXPECT_THROW(SaveRecu("E001", Cashier, 1, 0, 0, 1, Year), AppError);
}

TEST_F(PaymentRecordsTest, UserWithoutReceiptIsTakenAsSavingFiveDaysAgo)
{
    const QDateTime now = GetServerDateTime();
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
    WriteUnnumberedReceipt(recu, ProvisionalReceiptNumber());
    const QString provisional = ProvisionalReceiptNumber();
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
    EXPECT_TRUE(year("SELECT id_banque FROM recu").value("id_banque").isNull());
    UpdateReferenceBanqueRecu("00001/12", "REF-1", &banque);
    const SqlResult row = year("SELECT id_banque, numero_quitancier FROM recu");
    EXPECT_EQ(row.text("id_banque"), "2");
    EXPECT_EQ(row.text("numero_quitancier"), "REF-1");
}

} // namespace
