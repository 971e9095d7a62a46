/*
 * Checks cancelling a receipt through CancelPayment inside a ReceiptCancellation save. Each case
 * pays through the fixture, cancels by receipt number, then reads back the receipt's state, the
 * student's standing and the journal. The cancel helper turns a refusal's AppError into its
 * message and returns an empty string on success, so one EXPECT_EQ covers both results. The last
 * case cancels while a RowHolder holds the student's row, to show that the cancellation reads what
 * that holder committed.
 */
#include "data/writes/SaveCall.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/PaymentFixture.h"
#include "support/RowHolder.h"

#include <chrono>

namespace {

// Student E001 owes one fee of 30000 in two instalments, 10000 then 20000, so a 10000 payment
// fills exactly the first one.
class PaymentCancellationTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        fee = addFee("Pension", "30000", 1, {"10000", "20000"});
        owe("E001", fee);
    }
    // Returns the refusal text, or an empty string when CancelPayment throws no AppError; any
    // other exception still reaches the test.
    QString cancel(const QString& numero)
    {
        try {
            SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, numero, Cashier); });
        } catch (const AppError& error) {
            return error.message();
        }
        return {};
    }
    QString state(const QString& numero)
    {
        return year("SELECT etat FROM recu WHERE numero = ?", {numero}).text("etat");
    }
    Fee fee;
};

TEST_F(PaymentCancellationTest, OnlyTheLatestValidReceiptOfTheStudentCanBeCancelledAndOnlyOnce)
{
    pay(request("E001", 10000, ids({fee})));
    pay(request("E001", 5000, ids({fee})));
    // Same minute: the later number is the later receipt.
    EXPECT_EQ(cancel("00001/12"), "Veuillez annulez les versements effectués avant celui sélectionné.");
    EXPECT_EQ(state("00001/12"), "V");
    EXPECT_EQ(cancel("00002/12"), "");
    EXPECT_EQ(cancel("00002/12"), "Ce versement a déjà été annulé.");
    // Standing "0|10000": not in rule, and only the first receipt's 10000 still counts as paid.
    EXPECT_EQ(standing("E001"), "0|10000");
    EXPECT_EQ(cancel("00001/12"), "");
    EXPECT_EQ(standing("E001"), "0|0");
    EXPECT_EQ(cancel("99999/12"), "Aucun versement sélectionné.");
    // Cancelled receipts keep their versement rows, so both payments' rows remain, and each of the
    // two cancellations writes one 'Modification' entry.
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM versement").value("n").toInt(), 2);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal WHERE operation = 'Modification'").value("n").toInt(), 2);
}

TEST_F(PaymentCancellationTest, StandingAfterCancellationFollowsWhatTheStudentStillOwes)
{
    pay(request("E001", 30000, ids({fee})));
    EXPECT_EQ(standing("E001"), "1|30000");
    // A later receipt that paid no instalment: cancelling it leaves him owing nothing.
    year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, date, heure) "
         "VALUES ('00002/12', 'E001', 500, DATE_ADD(CURDATE(), INTERVAL 1 DAY), '08:00')");
    // The receipt dated tomorrow is the latest one. Raising montant_verse by its 500 makes the
    // paid total match, so cancelling it takes back only 500 and leaves 30000, still in rule.
    year("UPDATE eleve SET montant_verse = 30500");
    EXPECT_EQ(cancel("00002/12"), "");
    EXPECT_EQ(standing("E001"), "1|30000");
    EXPECT_EQ(cancel("00001/12"), "");
    EXPECT_EQ(standing("E001"), "0|0");
}

// Another desk holds the student while the cancellation waits for him, and
// commits a change to his receipts: the cancellation asks again once it
// holds him, and sees it.
TEST_F(PaymentCancellationTest, WhatAnotherDeskCommittedWhileItWaitedForTheStudentIsSeen)
{
    struct Case {
        const char* done;
        RowHolder::Statement write;
        QString refusal;
    };
    const RowHolder::Statement lockStudent{"SELECT mat FROM eleve WHERE mat = 'E001' FOR UPDATE", {}};
    const Case cases[] = {
        {"cancelled it", {"UPDATE recu SET etat = 'A' WHERE numero = ?", {}}, "Ce versement a déjà été annulé."},
        // The same minute as the first: the later number is the later receipt.
        {"paid again",
         {"INSERT INTO recu (numero, mat_eleve, date, heure) SELECT '99998/12', mat_eleve, date, heure FROM recu "
          "WHERE numero = ?",
          {}},
         "Veuillez annulez les versements effectués avant celui sélectionné."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        pay(request("E001", 1000, ids({fee})));
        // Picks the newest of the fixture's own receipts; the filter keeps the other desk's
        // '99998/12' out of the pick.
        const QString numero = year("SELECT MAX(numero) AS n FROM recu WHERE numero < '9'").text("n");
        RowHolder::Statement write = c.write;
        write.values = {numero};
        QString refusal;
        {
            // The holder runs lockStudent and then the case's write, and commits after 300 ms.
            // cancel runs during its lifetime, and the block ends it before the checks.
            const RowHolder otherDesk({lockStudent, write}, std::chrono::milliseconds(300), RowHolder::Ending::Commit);
            refusal = cancel(numero);
        }
        EXPECT_EQ(refusal, c.refusal);
        // Nothing of the cancellation: the other desk's change alone.
        EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal WHERE libelle LIKE 'Annulation%'").value("n").toInt(), 0);
        // The first case's receipt was only marked 'A' by the other desk, so its 1000 still counts
        // as paid. The second case adds another 1000, which makes 2000.
        EXPECT_EQ(standing("E001"), c.refusal.startsWith("Ce") ? "0|1000" : "0|2000");
        // Removes the other desk's extra receipt so it cannot count as a later receipt in the next
        // round.
        year("DELETE FROM recu WHERE numero = '99998/12'");
    }
}

} // namespace
