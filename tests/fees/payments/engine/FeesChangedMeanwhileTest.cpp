#include "fees/payments/PaymentFixture.h"
#include "fees/payments/engine/FeesAsShown.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "platform/sql/SqlRunner.h"

#include <QScopeGuard>

#include <functional>

namespace {

using Outcome = PaymentReceipt::Outcome;

// Each student of 6EA holds Pension (60000: 30000, 20000, 10000) and
// Informatique (12000 in one instalment); Tenue (10000) is on the level and
// collectable, but his by nobody. A cashier's form reads a student, then
// another desk changes his fees before the cashier validates what the form
// showed as remaining.
class FeesChangedMeanwhileTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addBank(1, "Caisse");
        pension = addFee("Pension", "60000", 1, {"30000", "20000", "10000"});
        informatique = addFee("Informatique", "12000", 2, {"12000"});
        tenue = addFee("Tenue", "10000", 3, {"10000"});
    }

    void addHolder(const QString& mat, const QString& nom)
    {
        addStudent(mat, nom);
        owe(mat, pension);
        owe(mat, informatique);
    }

    QString listed() const { return ids({pension, informatique}); }

    // The form's request as it reads the student: his totals and his fees in
    // one statement, and what it showed as remaining, paid in full.
    PaymentRequest shownInFull(const QString& mat, const QString& list = {})
    {
        const QString fees = list.isEmpty() ? listed() : list;
        const PaymentEntryRules::ShownAccount shown = PaymentEntryRules::LoadShownAccount("6E", mat, fees);
        PaymentRequest form = request(mat, FromCents(shown.totals.resteAVerser()), fees);
        form.feesShown = shown.fees;
        return form;
    }

    // What any payment writes, and the students' standings.
    QString written()
    {
        return year("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM recu), (SELECT COUNT(*) FROM versement), "
                    "(SELECT COUNT(*) FROM recu_frais), (SELECT COUNT(*) FROM journal), "
                    "(SELECT SUM(montant_verse) FROM eleve)) AS n")
            .text("n");
    }

    // What a receipt's instalment payments add up to.
    Cents allocated(const QString& numero)
    {
        return CentsOf(year("SELECT SUM(montant) AS s FROM versement WHERE numero_recu = ?", {numero}).value("s"));
    }

    // A change at another desk, and the fee the refusal names.
    struct Change {
        const char* what;
        std::function<void(const QString& mat)> meanwhile;
        QString fee;
    };
    // Those made to his level, not to his own rows.
    QList<Change> levelChanges()
    {
        return {{"Informatique withdrawn from his level",
                 [this](const QString&) { year("UPDATE frais_niveau SET etat = 'A' WHERE id = ?", {informatique.link}); },
                 "Informatique"},
                {"the Pension's catalogue amount changed",
                 [this](const QString&) { year("UPDATE frais SET montant = 65000 WHERE id = ?", {pension.id}); },
                 "Pension"}};
    }

    Fee pension, informatique, tenue;
};

// The school's case: desk B's form shows 72000; desk A withdraws Informatique
// from him; desk B's 72000 used to be recorded, 12000 of it on no fee row.
TEST_F(FeesChangedMeanwhileTest, AFeeWithdrawnAddedOrChangedAtAnotherDeskRecordsNothingAndSaysWhich)
{
    const QList<Change> cases = QList<Change>{
        {"Informatique withdrawn from him",
         [this](const QString& mat) {
             year("DELETE FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche = ?", {mat, informatique.tranches[0]});
         },
         "Informatique"},
        {"Tenue given to him", [this](const QString& mat) { owe(mat, tenue); }, "Tenue"},
        {"his Pension reduced",
         [this](const QString& mat) {
             year("UPDATE tranche_eleve SET montant = 4000 WHERE mat_eleve = ? AND id_tranche = ?",
                  {mat, pension.tranches[2]});
         },
         "Pension"},
    } + levelChanges();
    int student = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A student of his own for each case: the level's changes stay.
        const QString mat = QStringLiteral("E%1").arg(++student, 3, 10, QLatin1Char('0'));
        addHolder(mat, "ABENA");
        const PaymentRequest shown = shownInFull(mat);
        c.meanwhile(mat);
        const QString before = written();
        PaymentReceipt receipt;
        ASSERT_NO_THROW(receipt = RecordPaymentInTransaction(shown));
        EXPECT_EQ(receipt.outcome, Outcome::FeesChanged);
        EXPECT_EQ(receipt.refusal, FeesAsShown::ChangedMeanwhile({c.fee}));
        EXPECT_EQ(written(), before);
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

// Read again, the same amount fits his rows or is refused as too high: what
// a receipt records, his rows take.
TEST_F(FeesChangedMeanwhileTest, ThePaymentReadAgainRecordsOnlyWhatHisRowsTake)
{
    addHolder("E001", "ABENA");
    const PaymentRequest shown = shownInFull("E001");
    year("DELETE FROM tranche_eleve WHERE mat_eleve = 'E001' AND id_tranche = ?", {informatique.tranches[0]});
    ASSERT_EQ(RecordPaymentInTransaction(shown).outcome, Outcome::FeesChanged);

    // As the form is opened anew: the fees he holds that the cashier may collect.
    PaymentRequest again = shownInFull("E001", ids({pension}));
    EXPECT_EQ(again.montant, 60000);
    again.montant = 72000;
    EXPECT_EQ(refusal(again), PaymentEntryRules::MontantTropEleve);
    again.montant = 60000;
    const PaymentReceipt receipt = RecordPaymentInTransaction(again);
    ASSERT_EQ(receipt.outcome, Outcome::Recorded);
    EXPECT_EQ(allocated(receipt.numero), 6000000);
    EXPECT_EQ(standing("E001"), "1|60000");
}

// What the form's figures do not rest on goes on: another student's fees, a
// fee's label, and a payment made for him meanwhile (told apart on its own).
TEST_F(FeesChangedMeanwhileTest, ChangesTheFormsFiguresDoNotRestOnLetThePaymentThrough)
{
    addHolder("E001", "ABENA");
    addHolder("E002", "BELLA");
    PaymentRequest shown = request("E001", 5000, listed());
    year("UPDATE tranche_eleve SET montant = 0 WHERE mat_eleve = 'E002'");
    year("UPDATE frais SET libelle = 'Informatique 2' WHERE id = ?", {informatique.id});
    pay(request("E001", 1000, listed()));
    EXPECT_EQ(RecordPaymentInTransaction(shown).outcome, Outcome::Recorded);
    // A request built without its form's reading agrees with no reading.
    shown.feesShown = FeesAsShown();
    EXPECT_EQ(RecordPaymentInTransaction(shown).outcome, Outcome::FeesChanged);
}

// Every other cashier waits on the student while his payment runs: what his
// form showed is read again by a statement the payment sends anyway, the
// reading of his open fees, after the one that locks him (which enters the
// payment's door too). A payment sends those two and the call that writes,
// numbers and commits; one refused over his fees, those two alone.
TEST_F(FeesChangedMeanwhileTest, WhatTheFormShowedIsReadAgainByTheReadingOfHisRowsUnderHisLock)
{
    addHolder("E001", "ABENA");
    addHolder("E002", "BELLA");
    const PaymentRequest paid = request("E001", 5000, listed());
    const PaymentRequest refused = request("E002", 5000, listed());
    owe("E002", tenue);
    QStringList sent;
    SqlRunner::SetStatementObserver(
        [&](const QString& sql, const QVariantList&, const QVariantMap&) { sent.append(sql.simplified()); });
    const auto stopObserving = qScopeGuard([] { SqlRunner::SetStatementObserver({}); });

    ASSERT_EQ(RecordPaymentInTransaction(paid).outcome, Outcome::Recorded);
    ASSERT_EQ(sent.size(), 3) << sent.join("\n").toStdString();
    EXPECT_TRUE(sent[0].endsWith("FOR UPDATE")) << sent[0].toStdString();
    EXPECT_TRUE(sent[2].startsWith("CALL enregistrer_paiement")) << sent[2].toStdString();

    sent.clear();
    EXPECT_EQ(RecordPaymentInTransaction(refused).outcome, Outcome::FeesChanged);
    ASSERT_EQ(sent.size(), 2) << sent.join("\n").toStdString();
    EXPECT_TRUE(sent[0].endsWith("FOR UPDATE")) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].endsWith("LOCK IN SHARE MODE")) << sent[1].toStdString();
}

// The fees' links and his rows are read at one moment, under his lock: a
// link withdrawn or a catalogue amount changed once he is locked, before his
// rows are read, is seen and refused as any other change, never recorded
// against rows that take another amount.
TEST_F(FeesChangedMeanwhileTest, AChangeMadeOnceHeIsLockedIsSeenByTheReadingOfHisFees)
{
    int student = 0;
    for (const Change& c : levelChanges()) {
        SCOPED_TRACE(c.what);
        const QString mat = QStringLiteral("E%1").arg(++student, 3, 10, QLatin1Char('0'));
        addHolder(mat, "ABENA");
        const PaymentRequest shown = shownInFull(mat);
        bool locked = false;
        bool changed = false;
        SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
            if (locked && !changed) {
                changed = true;
                c.meanwhile(mat);
            }
            if (sql.simplified().endsWith("FOR UPDATE"))
                locked = true;
        });
        const auto stopObserving = qScopeGuard([] { SqlRunner::SetStatementObserver({}); });
        const QString before = written();
        PaymentReceipt receipt;
        ASSERT_NO_THROW(receipt = RecordPaymentInTransaction(shown));
        ASSERT_TRUE(changed);
        EXPECT_EQ(receipt.outcome, Outcome::FeesChanged);
        EXPECT_EQ(receipt.refusal, FeesAsShown::ChangedMeanwhile({c.fee}));
        EXPECT_EQ(written(), before);
    }
}

// A list naming a fee he does not take (Tenue, on his level) would count its
// amount in what he is to pay with no row of his to take it: refused, nothing
// written, though the form's reading agrees with what is stored.
TEST_F(FeesChangedMeanwhileTest, AFeeListNamingAFeeHeDoesNotTakeIsRefused)
{
    addHolder("E001", "ABENA");
    const PaymentRequest shown = shownInFull("E001", ids({pension, informatique, tenue}));
    EXPECT_EQ(shown.montant, 82000);
    const QString before = written();
    EXPECT_EQ(refusal(shown), PaymentEntryRules::FraisNonPris({QStringLiteral("n° %1").arg(tenue.id)}));
    EXPECT_EQ(written(), before);
    // His own fees go through.
    EXPECT_EQ(RecordPaymentInTransaction(shownInFull("E001")).outcome, Outcome::Recorded);
}

// The form's reading (with its totals, or on its own) and the one under his
// lock are different statements: texts and amounts of every shape read the
// same through each, and a server that cuts a reading short has it read
// whole, never taken as a change. What he is to pay is summed from those
// readings, to the cent, whichever way they were read.
TEST_F(FeesChangedMeanwhileTest, LabelsAndAmountsOfAnyShapeAgreeUnderHisLock)
{
    addHolder("E001", "ABENA");
    year("UPDATE frais SET libelle = ?, montant = 12000.05 WHERE id = ?",
         {QString::fromUtf8("Frais \"d'examen\", [1] \\ ŒUVRE"), informatique.id});
    const Cents aVerser = 7200005;
    year("UPDATE tranche_eleve SET montant = 19999.95 WHERE mat_eleve = 'E001' AND id_tranche = ?",
         {pension.tranches[1]});
    for (const char* limit : {"1048576", "16"}) {
        SCOPED_TRACE(limit);
        dataModule->Year().run(QStringLiteral("SET SESSION group_concat_max_len = %1").arg(limit));
        EXPECT_EQ(RecordPaymentInTransaction(request("E001", 1000, listed())).outcome, Outcome::Recorded);
        EXPECT_EQ(PaymentEntryRules::LoadShownAccount("6E", "E001", listed()).totals.aVerser, aVerser);
        PaymentRequest withTotals = shownInFull("E001");
        withTotals.montant = 1000;
        const PaymentReceipt receipt = RecordPaymentInTransaction(withTotals);
        EXPECT_EQ(receipt.outcome, Outcome::Recorded);
        EXPECT_EQ(CentsOf(year("SELECT net_a_payer FROM recu WHERE numero = ?", {receipt.numero}).value("net_a_payer")),
                  aVerser);
    }
    dataModule->Year().run(QStringLiteral("SET SESSION group_concat_max_len = DEFAULT"));
}

// A group's payment re-checks every member's fees under their locks: one
// changed at another desk refuses the whole group, naming him; read again,
// the group is paid on its rows.
TEST_F(FeesChangedMeanwhileTest, AGroupPaymentWithAMembersFeeChangedMeanwhileRecordsNothing)
{
    addHolder("E001", "ABENA");
    addHolder("E002", "BELLA");
    const int groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Fratrie')").lastInsertId.toInt();
    year("UPDATE eleve SET id_groupeeleve = ?", {groupe});
    GroupPaymentRequest group;
    group.annee = Year;
    group.login = Cashier;
    group.idGroupe = groupe;
    group.members = LoadGroupMembers(groupe, Cashier).members;
    ASSERT_EQ(group.members.size(), 2);
    group.montant = 2 * 7200000;
    // BELLA's Informatique, last in the alphabetical order, withdrawn.
    year("DELETE FROM tranche_eleve WHERE mat_eleve = 'E002' AND id_tranche = ?", {informatique.tranches[0]});
    const QString before = written();
    try {
        RecordGroupPayment(group);
        FAIL() << "the group was paid over a member's changed fees";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), FeesAsShown::ChangedMeanwhile({"Informatique"}, "BELLA Jean"));
    }
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(dataModule->InTransaction());

    group.members = LoadGroupMembers(groupe, Cashier).members;
    group.montant = 7200000 + 6000000;
    const GroupPaymentResult result = RecordGroupPayment(group);
    ASSERT_EQ(result.numeros.size(), 2);
    EXPECT_EQ(allocated(result.numeros[0]), 7200000);
    EXPECT_EQ(allocated(result.numeros[1]), 6000000);
}

} // namespace
