#include "data/ServerWaits.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/payments/OneFeeOwedFixture.h"
#include "support/RowHolder.h"
#include "fees/payments/engine/ListeVersements.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "platform/sql/ServerErrorText.h"
#include "support/ShortWaits.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTime>

#include <optional>
#include <thread>

namespace {

// A cashier whose server goes away between his actions, or in the middle of one.
class ServerGoneTest : public OneFeeOwedFixture {
protected:
    static QString sessionId(const SqlRunner& runner)
    {
        return runner.run("SELECT CONNECTION_ID() AS id").text("id");
    }

    // What a session runs with: isolation, the optimizer switch, lock wait,
    // character set and SQL mode.
    static QString sessionSettings(const SqlRunner& runner)
    {
        return runner
            .run("SELECT CONCAT_WS('|', @@tx_isolation, LOCATE('split_materialized=off', @@optimizer_switch) > 0, "
                 "@@innodb_lock_wait_timeout, @@character_set_connection, @@collation_connection, @@sql_mode) AS s")
            .text("s");
    }

    // Ends the program's sessions from another connection, as a server
    // restart does.
    void killProgramSessions()
    {
        const QString yearSession = sessionId(dataModule->Year());
        const QString centralSession = sessionId(dataModule->Central());
        TestServer::instance().exec("KILL CONNECTION " + yearSession);
        TestServer::instance().exec("KILL CONNECTION " + centralSession);
    }

    // The server ends the program's sessions once they sit idle a second.
    void letSessionsTimeOut(std::chrono::seconds idle)
    {
        dataModule->Year().run("SET SESSION wait_timeout = 1");
        dataModule->Central().run("SET SESSION wait_timeout = 1");
        std::this_thread::sleep_for(idle);
    }

    int listedReceipts()
    {
        return ListeVersements::Liste(ListeVersementsCriteres{}).size();
    }

    QString counts()
    {
        return year("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM recu), (SELECT COUNT(*) FROM versement), "
                    "(SELECT COUNT(*) FROM recu_frais), (SELECT COUNT(*) FROM journal)) AS n")
            .text("n");
    }
};

// Killed between two actions the sessions are found lost by the next
// statement; idle past the server's wait_timeout, by the check made before a
// statement after a pause. Either way the user sees nothing.
TEST_F(ServerGoneTest, ListAndPaymentWorkAfterTheServerEndedTheSessions)
{
    const QString yearSettings = sessionSettings(dataModule->Year());
    const QString centralSettings = sessionSettings(dataModule->Central());
    const std::vector<std::pair<const char*, std::function<void()>>> endings{
        {"killed", [this] { killProgramSessions(); }},
        {"timed out while idle", [this] { letSessionsTimeOut(std::chrono::seconds(3)); }},
    };
    int paid = 0;
    for (const auto& [how, endSessions] : endings) {
        SCOPED_TRACE(how);
        endSessions();
        EXPECT_EQ(listedReceipts(), paid);
        EXPECT_TRUE(GetServerDateTime().isValid());
        endSessions();
        const PaymentReceipt receipt = RecordPaymentInTransaction(request("E001", 1000, ids({fee})));
        ++paid;
        EXPECT_EQ(receipt.outcome, PaymentReceipt::Outcome::Recorded);
        EXPECT_EQ(receipt.numero, QStringLiteral("%1/12").arg(paid, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(listedReceipts(), paid);
        // A reopened session runs as a new one does.
        EXPECT_EQ(sessionSettings(dataModule->Year()), yearSettings);
        EXPECT_EQ(sessionSettings(dataModule->Central()), centralSettings);
    }
    EXPECT_EQ(standing("E001"), QStringLiteral("0|%1").arg(paid * 1000));
}

TEST_F(ServerGoneTest, PaymentWhoseSessionIsLostMidwaySavesNothingAndTheNextOneIsSaved)
{
    pay(request("E001", 1000, ids({fee})));
    const QString before = counts();
    const QString yearSession = sessionId(dataModule->Year());
    bool killed = false;
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        if (!killed && sql.startsWith("CALL enregistrer_paiement", Qt::CaseInsensitive)) {
            killed = true;
            TestServer::instance().exec("KILL CONNECTION " + yearSession);
        }
    });
    auto restore = qScopeGuard([] { SqlRunner::SetStatementObserver({}); });
    try {
        RecordPaymentInTransaction(request("E001", 2500, ids({fee})));
        FAIL() << "a payment went through a lost connection";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(ServerErrorText::ConnectionLost())) << error.message().toStdString();
        // The server's own English words stay out of it.
        EXPECT_FALSE(error.message().contains("connection", Qt::CaseInsensitive)) << error.message().toStdString();
    }
    EXPECT_TRUE(killed);
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(standing("E001"), "0|1000");

    EXPECT_EQ(RecordPaymentInTransaction(request("E001", 2500, ids({fee}))).numero, "00002/12");
    EXPECT_EQ(standing("E001"), "0|3500");
}

// The connection cut right after a statement of the payment reached the
// server: the call that writes, numbers and commits it (the server commits,
// its reply is lost), or a statement before it (the server rolls back), or
// the same two calls where the database has no procedure for the whole
// payment. Either way the cashier is told what the server holds, and nothing
// is done twice.
TEST_F(ServerGoneTest, PaymentWhoseReplyIsLostIsReportedAsTheServerHoldsIt)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    pay(request("E001", 1000, ids({fee})));
    const struct {
        const char* cutAfter;
        bool committed;
    } cases[] = {
        {"CALL enregistrer_paiement", true},
        {"SELECT TE.id", false},
    };
    int receipts = 1;
    int paid = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutAfter);
        relay->cutAfterStatement(c.cutAfter);
        try {
            const PaymentReceipt receipt = RecordPaymentInTransaction(request("E001", 2500, ids({fee})));
            EXPECT_TRUE(c.committed) << "reported recorded: " << receipt.numero.toStdString();
            EXPECT_EQ(receipt.outcome, PaymentReceipt::Outcome::Recorded);
            EXPECT_TRUE(receipt.foundAfterLostReply);
            EXPECT_EQ(receipt.numero, QStringLiteral("%1/12").arg(receipts + 1, 5, 10, QLatin1Char('0')));
            EXPECT_EQ(receipt.nonAlloue, 0);
        } catch (const AppError& error) {
            EXPECT_FALSE(c.committed) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(ServerErrorText::ConnectionLost())) << error.message().toStdString();
        }
        EXPECT_TRUE(relay->hasCut());
        EXPECT_FALSE(dataModule->InTransaction());
        if (c.committed) {
            ++receipts;
            paid += 2500;
        }
        EXPECT_EQ(settledCount("SELECT COUNT(*) FROM recu", receipts), receipts);
        EXPECT_EQ(standing("E001"), QStringLiteral("0|%1").arg(paid));
    }
    // The next payment goes through a new session, numbered after the one found.
    EXPECT_EQ(RecordPaymentInTransaction(request("E001", 500, ids({fee}))).numero,
              QStringLiteral("%1/12").arg(receipts + 1, 5, 10, QLatin1Char('0')));
}

// The connection cut while the payment's last call waits on the server
// (writes held back there by the administrator's global read lock): looked
// for then, its receipt is missing, and it would be committed as soon as the
// server lets it go on, after the cashier was told that nothing was
// recorded. The lost session is ended first, so what he is told is final.
TEST_F(ServerGoneTest, PaymentWhoseReplyIsLostWhileTheServerHoldsItBackIsEndedAndToldNothingRecorded)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    pay(request("E001", 1000, ids({fee})));
    const QString before = counts();
    bool heldBack = false;
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        if (!heldBack && sql.startsWith("CALL enregistrer_paiement", Qt::CaseInsensitive)) {
            heldBack = true;
            TestServer::instance().exec("FLUSH TABLES WITH READ LOCK");
        }
    });
    auto letGo = qScopeGuard([] {
        SqlRunner::SetStatementObserver({});
        TestServer::instance().exec("UNLOCK TABLES");
    });
    relay->cutAfterStatement("CALL enregistrer_paiement");
    try {
        RecordPaymentInTransaction(request("E001", 2500, ids({fee})));
        ADD_FAILURE() << "reported recorded while the server held it back";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(ServerErrorText::ConnectionLost())) << error.message().toStdString();
        EXPECT_FALSE(ServerErrorText::SaysMaybeRecorded(error.message())) << error.message().toStdString();
    }
    EXPECT_TRUE(heldBack);
    EXPECT_TRUE(relay->hasCut());
    SqlRunner::SetStatementObserver({});
    TestServer::instance().exec("UNLOCK TABLES");
    // Writes go on again: a payment still running would commit now.
    EXPECT_EQ(settledCount("SELECT COUNT(*) FROM recu", 2), 1);
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(standing("E001"), "0|1000");
    EXPECT_EQ(RecordPaymentInTransaction(request("E001", 500, ids({fee}))).numero, "00002/12");
}

// The student's row and the numbering lock, each held by another workstation
// longer than the cashier waits.
TEST_F(ServerGoneTest, PaymentWaitingForAnotherWorkstationEndsInTheFrenchMessageWithNothingSaved)
{
    const ShortWaits waits({.lockWait = 1});
    Connect(*dataModule);
    pay(request("E001", 1000, ids({fee})));
    const QString before = counts();
    const std::vector<std::pair<QString, QVariantList>> heldRows{
        {"SELECT mat FROM eleve WHERE mat = ? FOR UPDATE", {"E001"}},
        {"SELECT dernier_numero FROM compteur_recu WHERE id = 1 FOR UPDATE", {}},
    };
    for (const auto& [lockSql, values] : heldRows) {
        SCOPED_TRACE(lockSql.toStdString());
        RowHolder otherWorkstation(lockSql, values, std::chrono::minutes(2));
        try {
            RecordPaymentInTransaction(request("E001", 2500, ids({fee})));
            FAIL() << "the payment went through a held row";
        } catch (const AppError& error) {
            EXPECT_EQ(error.serverCode(), 1205);
            // Said whole in French: the server's "Lock wait timeout exceeded;
            // try restarting transaction" used to end it.
            EXPECT_TRUE(error.message().endsWith(PaymentErrors::OtherWorkstation)) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains("Lock wait")) << error.message().toStdString();
        }
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(standing("E001"), "0|1000");
    }
}

// A workstation that vanishes in the middle of a payment, its connection
// left open (the relay passes its first statement, the student's lock, then
// nothing): its cashier is told after the silent server's wait that nothing
// was recorded (nothing that commits was sent), and the server ends the
// transaction after a minute of silence, so that a desk can pay for the
// student then, not hours later. Meanwhile this workstation's own payment,
// paid again at once, is told its own abandoned payment holds the student,
// with when the server frees him (a minute after that first statement, not
// after the cashier was told), never another workstation. The waits are
// shortened here (a silent server 5 s, the idle limit 15 s).
TEST_F(ServerGoneTest, ATransactionWhoseWorkstationFellSilentIsEndedByTheServerWithinAMinute)
{
    const ShortWaits waits({.lockWait = 2, .reply = 5, .idleTransaction = 15});
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    relay->stallAfterStatement("FROM eleve E WHERE E.mat = ? FOR UPDATE");
    const PaymentRequest payment = request("E001", 1000, ids({fee}));
    QElapsedTimer sinceSilence;
    sinceSilence.start();
    const QTime sent = QTime::currentTime();
    try {
        RecordPaymentInTransaction(payment);
        ADD_FAILURE() << "a silent server recorded the payment";
    } catch (const AppError& error) {
        EXPECT_TRUE(ServerErrorText::SaysNotAnswering(error)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("rien n'a été enregistré")) << error.message().toStdString();
        EXPECT_FALSE(ServerErrorText::SaysMaybeRecorded(error.message())) << error.message().toStdString();
    }
    EXPECT_TRUE(relay->hasCut());

    // Straight to the server, tried until the record is free.
    Connect(*dataModule);
    std::optional<PaymentReceipt> paid;
    QStringList refusals;
    while (!paid && !sinceSilence.hasExpired(120'000)) {
        try {
            paid = RecordPaymentInTransaction(request("E001", 1000, ids({fee})));
        } catch (const AppError& error) {
            ASSERT_EQ(error.serverCode(), 1205) << error.message().toStdString();
            refusals.append(error.message());
        }
    }
    ASSERT_FALSE(refusals.isEmpty());
    EXPECT_TRUE(refusals[0].contains("pour l'enregistrement que ce poste a abandonné")) << refusals[0].toStdString();
    const QRegularExpressionMatch freed = QRegularExpression("vers (\\d\\d:\\d\\d:\\d\\d)").match(refusals[0]);
    ASSERT_TRUE(freed.hasMatch()) << refusals[0].toStdString();
    // The server's idle limit runs from the statement it last had, sent at
    // once; counted from when the cashier was told, it came a client time-out
    // later.
    const int afterSent = (sent.secsTo(QTime::fromString(freed.captured(1), "HH:mm:ss")) + 86400) % 86400;
    EXPECT_GE(afterSent, IdleTransactionSeconds() - 1) << refusals[0].toStdString();
    EXPECT_LE(afterSent, IdleTransactionSeconds() + 2) << refusals[0].toStdString();
    EXPECT_FALSE(refusals[0].contains(PaymentErrors::OtherWorkstation)) << refusals[0].toStdString();
    ASSERT_TRUE(paid) << "the record was still held after " << sinceSilence.elapsed() / 1000 << " s";
    EXPECT_EQ(paid->numero, "00001/12");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu").value("n").toInt(), 1);
    EXPECT_EQ(standing("E001"), "0|1000");
}

} // namespace
