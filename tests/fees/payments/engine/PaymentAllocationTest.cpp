#include "data/writes/SaveCall.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/PaymentLedgerAudit.h"
#include "fees/payments/engine/PaymentRecorder.h"

#include <QStringList>

namespace {

// Three fees of different priorities; the student has a reduction of 15000 on
// the second, taken off its last instalments (30000, 20000, 10000 become
// 30000, 15000, 0). The third fee's catalogue amount (10000) is above its
// instalments (5000 + 3000), so a payment can exceed what they take.
class PaymentAllocationTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addBank(1, "Caisse");
        addStudent("E001", "ABENA");
        tenue = addFee("Tenue", "10000", 3, {"5000", "3000"});
        inscription = addFee("Inscription", "10000", 1, {"10000"});
        pension = addFee("Pension", "60000", 2, {"30000", "20000", "10000"});
        rowsTenue = owe("E001", tenue);
        rowsInscription = owe("E001", inscription);
        rowsPension = owe("E001", pension, {"30000", "15000", "0"});
        year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'E001', 15000, "
             "'Enfant du personnel')",
             {pension.id});
        // A classmate's test mark: the model of the empty mark rows a student
        // gets once he owes nothing.
        addStudent("E002", "BELLA");
        owe("E002", inscription);
        year("INSERT INTO config_nb_devoir_seq (id, classe, matiere, sequence) VALUES (1, '6EA', 'MATHS', '1')");
        year("INSERT INTO proportion_devoirs (id, idconfig, intitule) VALUES (1, 1, 'Devoir 1')");
        year("INSERT INTO note (eleve, note, id_proportion) VALUES ('E002', 12, 1)");
    }
    int markRows(const QString& mat)
    {
        return year("SELECT COUNT(*) AS n FROM note WHERE eleve = ?", {mat}).value("n").toInt();
    }

    QString all() const { return ids({tenue, inscription, pension}); }
    QString row(const QList<int>& rows, int i, const QString& amount) const
    {
        return QString::number(rows[i]) + ":" + amount;
    }
    QString line(const Fee& fee, const QString& values) const { return QString::number(fee.link) + "|" + values; }

    Fee tenue, inscription, pension;
    QList<int> rowsTenue, rowsInscription, rowsPension;
};

TEST_F(PaymentAllocationTest, PaymentsFollowPriorityThenInstalmentOrderAndCancelledNumbersAreNotReused)
{
    // 25000: the first fee in full, then the second fee's first instalment.
    const PaymentReceipt first = pay(request("E001", 25000, all()));
    EXPECT_EQ(first.numero, "00001/12");
    EXPECT_EQ(allocation("00001/12"),
              QStringList({row(rowsInscription, 0, "10000"), row(rowsPension, 0, "15000")}));
    EXPECT_EQ(lines("00001/12"),
              QStringList({line(inscription, "0|0|10000|0"), line(pension, "15000|0|15000|30000")}));
    SqlResult recu = year("SELECT net_a_payer, reduction, montant_deja_verse, montant_du_versement, solde, "
                          "solde_autres_frais, etat, id_banque, numero_quitancier, login_utilisateur FROM recu "
                          "WHERE numero = '00001/12'");
    EXPECT_EQ(recu.text("net_a_payer"), "80000");
    EXPECT_EQ(recu.text("reduction"), "15000");
    EXPECT_EQ(recu.text("montant_deja_verse"), "0");
    // Net, less reduction and payments, as the paper adds it up (the
    // tenue's rows ask 8000 where the catalogue says 10000); every fee of
    // his is listed, so nothing is owed on others.
    EXPECT_EQ(recu.text("solde"), "40000");
    EXPECT_EQ(recu.text("solde_autres_frais"), "0");
    EXPECT_EQ(recu.text("etat"), "V");
    EXPECT_EQ(recu.text("id_banque"), "1");
    EXPECT_EQ(recu.text("numero_quitancier"), "00001/12");
    EXPECT_EQ(recu.text("login_utilisateur"), Cashier);
    EXPECT_EQ(standing("E001"), "0|25000");
    EXPECT_FALSE(first.enRegle);
    EXPECT_EQ(markRows("E001"), 0);

    // 40000 against 40000 remaining by the catalogue: the open instalments
    // take 38000 (the fully reduced one takes nothing), 2000 stays unallotted.
    const PaymentReceipt second = pay(request("E001", 40000, all()));
    EXPECT_EQ(second.numero, "00002/12");
    EXPECT_EQ(second.nonAlloue, 2000);
    EXPECT_EQ(second.motifsReduction, "Enfant du personnel, ");
    EXPECT_EQ(allocation("00002/12"),
              QStringList({row(rowsPension, 0, "15000"), row(rowsPension, 1, "15000"),
                           row(rowsTenue, 0, "5000"), row(rowsTenue, 1, "3000")}));
    EXPECT_EQ(lines("00002/12"),
              QStringList({line(pension, "15000|15000|30000|0"), line(tenue, "0|0|8000|2000")}));
    recu = year("SELECT montant_deja_verse, montant_du_versement, solde FROM recu WHERE numero = '00002/12'");
    EXPECT_EQ(recu.text("montant_deja_verse"), "25000");
    EXPECT_EQ(recu.text("montant_du_versement"), "40000");
    EXPECT_EQ(recu.text("solde"), "0");
    EXPECT_EQ(standing("E001"), "1|65000");
    EXPECT_EQ(markRows("E001"), 1);

    // Cancelling the latest receipt owes its amount again; its rows stay.
    SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, "00002/12", Cashier); });
    EXPECT_EQ(year("SELECT etat FROM recu WHERE numero = '00002/12'").text("etat"), "A");
    EXPECT_EQ(allocation("00002/12").size(), 4);
    EXPECT_EQ(standing("E001"), "0|25000");

    // The next payment takes a new number and pays the instalments again.
    const PaymentReceipt third = pay(request("E001", 5000, all()));
    EXPECT_EQ(third.numero, "00003/12");
    EXPECT_EQ(allocation("00003/12"), QStringList({row(rowsPension, 0, "5000")}));
    EXPECT_EQ(lines("00003/12"), QStringList({line(pension, "15000|15000|5000|25000")}));
    EXPECT_EQ(standing("E001"), "0|30000");
    const QStringList problems = PaymentLedgerAudit::Run(Year, all());
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();

    const SqlResult journal = year("SELECT libelle, operation, domaine FROM journal ORDER BY numero");
    ASSERT_EQ(journal.size(), 4);
    EXPECT_EQ(journal.text(0, "libelle"),
              "Enregistrement du versement de l'élève E001 - ABENA Jean\r\nDe la classe de : 6EA\r\n"
              "Montant du versement : 25000\r\nNuméro de reçcu : 00001/12");
    EXPECT_EQ(journal.text(0, "operation"), "Ajout");
    EXPECT_EQ(journal.text(0, "domaine"), "Gestion des versements");
    EXPECT_EQ(journal.text(2, "libelle"),
              "Annulation du versement N° : 00002/12 de l'élève [E001->ABENA Jean] -- Montant  40000");
    EXPECT_EQ(journal.text(2, "operation"), "Modification");
}

TEST_F(PaymentAllocationTest, AmountIsCheckedAgainstWhatRemainsWhenSaving)
{
    EXPECT_EQ(refusal(request("E001", 65000.01, all())),
              "Le montant du versement doit être inférieur ou égale au reste à payer.");
    EXPECT_EQ(refusal(request("E001", 0, all())),
              "Operation annullée.\r\nImpossible d'enregistrer un versement nul.");
    EXPECT_EQ(refusal(request("E001", 0.004, all())),
              "Operation annullée.\r\nImpossible d'enregistrer un versement nul.");
    // Only the listed fees count: the first one alone leaves 10000.
    EXPECT_EQ(refusal(request("E001", 10000.5, ids({inscription}))),
              "Le montant du versement doit être inférieur ou égale au reste à payer.");
    EXPECT_EQ(pay(request("E001", 10000, ids({inscription}))).numero, "00001/12");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 1);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").value("n").toInt(), 1);

    // The fee is now paid up: nothing is written for it.
    const PaymentReceipt nothing = pay(request("E001", 100, ids({inscription})));
    EXPECT_EQ(nothing.outcome, PaymentReceipt::Outcome::NothingOpen);
    EXPECT_TRUE(nothing.numero.isEmpty());
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 1);
    EXPECT_EQ(refusal(request("NOBODY", 100, all())), "Impossible de trouver un élève avec ce matricule : NOBODY");
}


TEST_F(PaymentAllocationTest, SecondSaveOfTheSameLoginWithinTenSecondsWritesNothing)
{
    PaymentRequest guarded = request("E001", 1000, all());
    guarded.refuserSiRecuRecent = true;
    EXPECT_EQ(pay(guarded).outcome, PaymentReceipt::Outcome::Recorded);
    // The latest receipt of the login put a few seconds from the server's now
    // (the column can hold seconds; the payments themselves write whole minutes).
    const auto recordedSecondsAgo = [this](int seconds) {
        year("UPDATE recu SET date = DATE(NOW() - INTERVAL ? SECOND), heure = TIME(NOW() - INTERVAL ? SECOND)",
             {seconds, seconds});
    };
    const struct {
        int secondsAgo;
        bool tooSoon;
    } cases[] = {{5, true}, {8, true}, {-5, true}, {10, false}, {600, false}};
    for (const auto& c : cases) {
        recordedSecondsAgo(c.secondsAgo);
        EXPECT_EQ(IsSavedWithinTenSeconds(Cashier), c.tooSoon) << c.secondsAgo;
    }
    EXPECT_FALSE(IsSavedWithinTenSeconds("nobody"));

    recordedSecondsAgo(3);
    EXPECT_EQ(pay(guarded).outcome, PaymentReceipt::Outcome::SavedTooRecently);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 1);
    // Without the guard (a group payment) nothing is measured.
    EXPECT_EQ(pay(request("E001", 1000, all())).outcome, PaymentReceipt::Outcome::Recorded);
}

} // namespace
