#include "data/TransactionGuard.h"
#include "data/writes/SaveCall.h"
#include "fees/accounts/PaymentErrors.h"
#include "data/writes/ClusterCatchUp.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/OneFeeOwedFixture.h"
#include "support/RowHolder.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "fees/payments/engine/PaymentRecords.h"
#include "platform/sql/SessionRenewal.h"
#include "support/ShortWaits.h"

#include <QSqlDatabase>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace {

// The payer gives up waiting for a lock after one second.
class PaymentRetryTest : public OneFeeOwedFixture {
protected:
    void SetUp() override
    {
        OneFeeOwedFixture::SetUp();
        dataModule->Year().run("SET SESSION innodb_lock_wait_timeout = 1");
    }

    QStringList receipts()
    {
        QStringList list;
        for (const QVariant& numero : year("SELECT numero FROM recu ORDER BY numero").column("numero"))
            list.append(numero.toString());
        return list;
    }
};

TEST_F(PaymentRetryTest, PaymentThatTimesOutWaitingForTheStudentIsRetriedAndRecordedOnce)
{
    pay(request("E001", 1000, ids({fee})));  // 00001/12
    PaymentReceipt receipt;
    {
        // Released after about two tries have given up waiting.
        RowHolder otherCashier("SELECT mat FROM eleve WHERE mat = ? FOR UPDATE", {"E001"},
                               std::chrono::milliseconds(1500));
        receipt = RecordPaymentInTransaction(request("E001", 2500, ids({fee})));
    }
    EXPECT_EQ(receipt.outcome, PaymentReceipt::Outcome::Recorded);
    EXPECT_GE(receipt.retries, 1);
    EXPECT_EQ(receipt.numero, "00002/12");
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(receipts(), (QStringList{"00001/12", "00002/12"}));
    EXPECT_EQ(standing("E001"), "0|3500");
    EXPECT_EQ(year("SELECT SUM(montant) AS s FROM versement").text("s"), "3500");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").text("n"), "2");
}

TEST_F(PaymentRetryTest, PaymentThatKeepsMeetingALockGivesUpWithNothingKept)
{
    pay(request("E001", 1000, ids({fee})));
    {
        // The numbering lock held by another cashier longer than every try.
        RowHolder otherCashier("SELECT dernier_numero FROM compteur_recu WHERE id = 1 FOR UPDATE", {},
                               std::chrono::minutes(2));
        try {
            RecordPaymentInTransaction(request("E001", 2500, ids({fee})));
            FAIL() << "the payment went through a held numbering lock";
        } catch (const AppError& error) {
            EXPECT_EQ(error.serverCode(), 1205) << error.message().toStdString();
        }
        EXPECT_FALSE(dataModule->InTransaction());
    }
    // Nothing of the tries: no receipt, no allocation, no standing, no journal row.
    EXPECT_EQ(receipts(), QStringList{"00001/12"});
    EXPECT_EQ(standing("E001"), "0|1000");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM versement").text("n"), "1");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").text("n"), "1");
    // And the number the tries took is given next.
    EXPECT_EQ(RecordPaymentInTransaction(request("E001", 2500, ids({fee}))).numero, "00002/12");
}

TEST_F(PaymentRetryTest, OnlyADuplicateReceiptNumberIsTakenForAConflict)
{
    addStudent("E002", "BIYA");
    // The server's own duplicate, from any other statement, is a failure.
    year("INSERT INTO recu (numero, mat_eleve) VALUES ('00001/11', 'E002')");
    std::optional<AppError> duplicate;
    try {
        year("INSERT INTO recu (numero, mat_eleve) VALUES ('00001/11', 'E002')");
    } catch (const AppError& error) {
        duplicate = error;
    }
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->serverCode(), 1062);
    EXPECT_FALSE(IsReceiptNumberTaken(*duplicate));
    EXPECT_FALSE(IsReceiptNumberTaken(AppError(QStringLiteral("Deadlock found"), 1213)));

}

// The server ends the payment's transaction without a word just before the
// statement that starts with a given text, as a cluster node that lost a
// conflict may: the data module still believes its transaction open. Once.
class TransactionEndedSilently {
public:
    explicit TransactionEndedSilently(const QString& beforeStatement, bool everyTime = false)
    {
        SqlRunner::SetStatementObserver([this, beforeStatement, everyTime](const QString& sql, const QVariantList&,
                                                                           const QVariantMap&) {
            if ((everyTime || !m_done) && sql.startsWith(beforeStatement, Qt::CaseInsensitive)) {
                m_done = true;
                QSqlQuery(QSqlDatabase::database(TKVDataModule::KVSQLConnection)).exec(QStringLiteral("ROLLBACK"));
            }
        });
    }
    ~TransactionEndedSilently() { SqlRunner::SetStatementObserver({}); }
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

TEST_F(PaymentRetryTest, WritesAfterTheServerEndedThePaymentAreNeverKeptAlone)
{
    // Every write of a payment is one call of the database's procedure.
    const QStringList writes{"CALL enregistrer_paiement"};
    int paid = 0;
    for (const QString& write : writes) {
        SCOPED_TRACE(write.toStdString());
        PaymentReceipt receipt;
        {
            TransactionEndedSilently serverEnded(write);
            receipt = RecordPaymentInTransaction(request("E001", 1000, ids({fee})));
            EXPECT_TRUE(serverEnded.done());
        }
        paid += 1000;
        EXPECT_EQ(receipt.retries, 1);
        EXPECT_EQ(receipt.numero, QStringLiteral("%1/12").arg(paid / 1000, 5, 10, QLatin1Char('0')));
        // Each receipt once, with its rows, and his total raised by it alone.
        EXPECT_EQ(receipts().size(), paid / 1000);
        EXPECT_EQ(standing("E001"), QStringLiteral("0|%1").arg(paid));
        EXPECT_EQ(year("SELECT SUM(montant) AS s FROM versement").text("s"), QString::number(paid));
        EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu_frais").text("n"), QString::number(paid / 1000));
        EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").text("n"), QString::number(paid / 1000));
    }
}

TEST_F(PaymentRetryTest, CancellationTheServerEndedIsTriedAgainWhole)
{
    const QString numero = pay(request("E001", 1000, ids({fee}))).numero;
    int retries = 0;
    {
        TransactionEndedSilently serverEnded("UPDATE Eleve SET");
        retries = SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, numero, Cashier); }).retries;
    }
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(year("SELECT etat FROM recu WHERE numero = ?", {numero}).text("etat"), "A");
    EXPECT_EQ(standing("E001"), "0|0");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").text("n"), "2");
}

// Every try ended by the server: the cancellation gives up, and the cashier
// reads that nothing was recorded (the receipt is still valid, his total
// unchanged), not only that the operation is to be done again.
TEST_F(PaymentRetryTest, CancellationTheServerKeepsEndingSaysNothingWasRecorded)
{
    const QString numero = pay(request("E001", 1000, ids({fee}))).numero;
    // The cashier's wait, not the number of tries, ends it: a second and a half.
    const ShortWaits waits({.lockWait = 1});
    {
        TransactionEndedSilently serverEnded("UPDATE Eleve SET", true);
        try {
            CancelPaymentInTransaction(numero, Cashier);
            FAIL() << "a cancellation the server ended every time went through";
        } catch (const AppError& error) {
            EXPECT_EQ(error.serverCode(), 1213);
            EXPECT_TRUE(error.message().endsWith(PaymentErrors::OtherWorkstation)) << error.message().toStdString();
        }
    }
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(year("SELECT etat FROM recu WHERE numero = ?", {numero}).text("etat"), "V");
    EXPECT_EQ(standing("E001"), "0|1000");
}

// On a cluster node, the load of a table's triggers broken off by another
// node's write leaves the table refusing writes until it is read again: the
// payment has the year's tables read again, then tries again whole.
TEST_F(PaymentRetryTest, PaymentRefusedByATriggerTheNodeCouldNotReadIsTriedAgainOnceTheTablesAreReadAgain)
{
    QStringList reloads;
    bool refused = false;
    // The node refuses the first try's call that writes the receipt.
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        if (sql.contains("recharger_declencheurs"))
            reloads.append(sql);
        if (!refused && sql.startsWith(QStringLiteral("CALL enregistrer_paiement"))) {
            refused = true;
            throw AppError(QStringLiteral("Le serveur de base de données a refusé l'opération.\r\nTrigger "
                                          "'recu_solde_retrait' has an error in its body: 'You have an error in "
                                          "your SQL syntax'"),
                           1064);
        }
    });
    const PaymentReceipt receipt = RecordPaymentInTransaction(request("E001", 1000, ids({fee})));
    SqlRunner::SetStatementObserver({});
    EXPECT_TRUE(refused);
    EXPECT_EQ(receipt.retries, 1);
    EXPECT_EQ(reloads, QStringList({"CALL recharger_declencheurs()"}));
    EXPECT_EQ(receipts(), QStringList({receipt.numero}));
    EXPECT_EQ(standing("E001"), "0|1000");
}

// Another session kills the program's session in its statement while it
// waits to read the stored routines its triggers call, as another cluster
// node's conflicting write does (the server's table of routines is held
// meanwhile, so that the kill falls there and nowhere else). Its own
// connection in its own thread: the program's waits in its statement.
class KillWhileReadingRoutines {
public:
    explicit KillWhileReadingRoutines(qint64 victim)
    {
        std::promise<void> locked;
        std::future<void> ready = locked.get_future();
        m_thread = std::thread([victim, &locked] {
            const QString name = QStringLiteral("RoutineReadKiller");
            {
                const ConnectionSettings admin = TestServer::instance().adminSettings(QString());
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
                db.setHostName(admin.server);
                db.setPort(admin.port.toInt());
                db.setUserName(admin.user);
                db.setPassword(admin.password);
                db.open();
                QSqlQuery query(db);
                query.exec(QStringLiteral("LOCK TABLES mysql.proc WRITE"));
                locked.set_value();
                for (int i = 0; i < 1000; ++i) {
                    query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 "
                                              "AND STATE = 'Waiting for table metadata lock'").arg(victim));
                    if (query.next() && query.value(0).toInt() == 1)
                        break;
                    QThread::msleep(10);
                }
                query.exec(QStringLiteral("KILL QUERY %1").arg(victim));
                query.exec(QStringLiteral("UNLOCK TABLES"));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        ready.wait();
    }
    ~KillWhileReadingRoutines() { m_thread.join(); }

private:
    std::thread m_thread;
};

// A session whose first payment was killed while it read the routines of
// the receipt's triggers keeps a copy of the payment's procedures that no
// longer opens the tables those routines write: each of its writes is told
// that the year's balance table does not exist. The payment after it goes
// through on a new session, tried again whole, and is recorded once.
TEST_F(PaymentRetryTest, PaymentOnASessionWhoseRoutinesLostTheirTablesIsTriedAgainOnANewSession)
{
    const QString connection = dataModule->Year().connectionName();
    const auto sessionId = [&] { return dataModule->Year().run("SELECT CONNECTION_ID() AS id").value("id").toLongLong(); };
    // A session that has read no routine yet.
    RenewSession(connection);
    const qint64 killed = sessionId();
    int calls = 0;
    std::optional<KillWhileReadingRoutines> killer;
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        if (!sql.startsWith(QStringLiteral("CALL enregistrer_paiement")))
            return;
        // The first call, its transaction ended meanwhile, reads the
        // payment's procedures and stops before its first write; the
        // routines of the receipt's triggers are read beforehand (called
        // with nothing to count), so that the second call writes the
        // receipt and is killed while it reads those of the payment rows'.
        if (++calls == 1) {
            QSqlQuery session(QSqlDatabase::database(connection));
            session.exec(QStringLiteral("ROLLBACK"));
            session.exec(QStringLiteral("CALL solde_recu(1, '', '', '', 'A')"));
            session.exec(QStringLiteral("CALL verse_recu(1, '', '', '', 'A')"));
        } else if (calls == 2) {
            killer.emplace(killed);
        }
    });
    EXPECT_THROW(RecordPaymentInTransaction(request("E001", 1000, ids({fee}))), AppError);
    SqlRunner::SetStatementObserver({});
    killer.reset();
    ASSERT_EQ(calls, 2);
    ASSERT_EQ(sessionId(), killed);

    const PaymentReceipt receipt = RecordPaymentInTransaction(request("E001", 1000, ids({fee})));
    EXPECT_EQ(receipt.outcome, PaymentReceipt::Outcome::Recorded);
    EXPECT_EQ(receipt.retries, 1);
    EXPECT_NE(sessionId(), killed);
    EXPECT_EQ(receipts(), QStringList({receipt.numero}));
    EXPECT_EQ(standing("E001"), "0|1000");
    EXPECT_EQ(year("SELECT montant_verse FROM solde_eleve_frais WHERE mat_eleve = 'E001'").text("montant_verse"),
              "1000");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").text("n"), "1");
}

// A conflict lost to another cluster node is learnt before this node has
// applied the winner's write: the next try first waits until it has, by one
// read that alone waits (the session's other reads do not).
TEST_F(PaymentRetryTest, PaymentThatLostAConflictWaitsForItsNodeBeforeItsNextTry)
{
    QStringList sent;
    bool lost = false;
    // The first try learns at its call that writes the receipt that its
    // transaction was ended.
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        sent.append(sql);
        if (!lost && sql.startsWith(QStringLiteral("CALL enregistrer_paiement"))) {
            lost = true;
            TransactionGuard::ThrowEnded();
        }
    });
    const PaymentReceipt receipt = RecordPaymentInTransaction(request("E001", 1000, ids({fee})));
    SqlRunner::SetStatementObserver({});
    EXPECT_EQ(receipt.retries, 1);
    const QStringList waits = sent.filter("wsrep_sync_wait");
    ASSERT_EQ(waits.size(), 1);
    // After the lost try, before the second try's first statement, which
    // locks the student.
    const auto firstFrom = [&](qsizetype from, const QRegularExpression& pattern) {
        for (qsizetype i = from; i < sent.size(); ++i)
            if (pattern.match(sent[i]).hasMatch())
                return i;
        return qsizetype(-1);
    };
    const qsizetype lostCall = firstFrom(0, QRegularExpression("^CALL enregistrer_paiement"));
    const qsizetype secondTry =
        firstFrom(lostCall + 1, QRegularExpression("eleve", QRegularExpression::CaseInsensitiveOption));
    ASSERT_GE(lostCall, 0);
    ASSERT_GT(secondTry, lostCall);
    EXPECT_GT(sent.indexOf(waits.first()), lostCall);
    EXPECT_LT(sent.indexOf(waits.first()), secondTry);
    EXPECT_EQ(receipts(), QStringList({receipt.numero}));
    EXPECT_EQ(year("SELECT @@SESSION.wsrep_sync_wait AS w").text("w"), "0");
}

// The wait is a read the server answers, outside any transaction, and only
// after a conflict: any other failure goes on to its own handling.
TEST_F(PaymentRetryTest, OnlyAConflictMakesTheNodeCatchUp)
{
    EXPECT_TRUE(CatchUpWithClusterAfter(AppError(QStringLiteral("Deadlock found"), 1213)));
    EXPECT_FALSE(CatchUpWithClusterAfter(AppError(QStringLiteral("Lock wait timeout exceeded"), 1205)));
    EXPECT_FALSE(CatchUpWithClusterAfter(AppError(QStringLiteral("Duplicate entry"), 1062)));
    dataModule->StartTransaction();
    EXPECT_FALSE(CatchUpWithClusterAfter(AppError(QStringLiteral("Deadlock found"), 1213)));
    dataModule->RollbackTransaction();
}

TEST_F(PaymentRetryTest, RefusalThatIsNoConflictIsNotRetried)
{
    try {
        RecordPaymentInTransaction(request("E001", 30000, ids({fee})));
        FAIL();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), PaymentEntryRules::MontantTropEleve);
    }
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_TRUE(receipts().isEmpty());
}

} // namespace
