#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/SqlTransaction.h"
#include "support/DatabaseTest.h"
#include "support/ShortWaits.h"

#include <QElapsedTimer>
#include <QThread>

#include <optional>

namespace {

class ServerFailureTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    const QString name = TKVDataModule::KVSQLConnection;
    SqlRunner runner{name};

    static std::optional<AppError> failureOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const AppError& error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(ServerFailureTest, ServerRefusalsBeginWithAFrenchSentenceThenTheServersText)
{
    runner.run("INSERT INTO recu (numero, mat_eleve) VALUES ('00001/12', 'E001')");
    const struct {
        const char* sql;
        const char* sentence;
        const char* serverSaid;
    } cases[] = {
        {"INSERT INTO recu (numero, mat_eleve) VALUES (NULL, 'E002')",
         "Le serveur de base de données a refusé la valeur donnée.\r\n", "cannot be null"},
        {"SELEC 1", "Le serveur de base de données a refusé l'opération.\r\n", "SQL syntax"},
        {"SELECT * FROM table_absente", "Le serveur de base de données a refusé l'opération.\r\n", "doesn't exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::optional<AppError> error = failureOf([&] { runner.run(c.sql); });
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->message().startsWith(QString::fromUtf8(c.sentence))) << error->message().toStdString();
        EXPECT_TRUE(error->message().contains(c.serverSaid));
    }
}

// A value a unique key already holds is named in French, whatever the
// server's language and the value's own quotes; the server's sentence, with
// its key's name, is never shown.
TEST_F(ServerFailureTest, AValueAKeyAlreadyHoldsIsNamedInFrenchAlone)
{
    runner.run("INSERT INTO recu (numero, mat_eleve) VALUES ('00001/12', 'E001')");
    const std::optional<AppError> sent =
        failureOf([&] { runner.run("INSERT INTO recu (numero, mat_eleve) VALUES ('00001/12', 'E002')"); });
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->serverCode(), ServerErrorText::DuplicateEntry);
    EXPECT_EQ(sent->message(), "La valeur « 00001/12 » est déjà enregistrée, peut-être à l'instant à un autre "
                               "poste de travail : rien n'a été enregistré.");
    const struct {
        const char* serverText;
        const char* named;
    } cases[] = {
        {"Duplicate entry 'MX0001' for key 'PRIMARY'", "La valeur « MX0001 » "},
        {"Duplicate entry 'E001-1' for key 'eleve_examen_eleve'", "La valeur « E001-1 » "},
        {"Duplicata du champ 'MX0001' pour la clef 'PRIMARY'", "La valeur « MX0001 » "},
        {"Duplicate entry 'l'école' for key 'classe_lib_cle'", "La valeur « l'école » (espaces mis à part) "},
        {"Duplicate entry", "Cette valeur "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverText);
        const QString told = ServerErrorText::ForStatement(ServerErrorText::DuplicateEntry, c.serverText);
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.named))) << told.toStdString();
        EXPECT_FALSE(told.contains("Duplica")) << told.toStdString();
        EXPECT_FALSE(told.contains("PRIMARY")) << told.toStdString();
    }
}

// A wait the server gave up, a statement it stopped or a connection lost is
// said whole in French: its English text ("try restarting transaction",
// "Server has gone away") used to end the message, and tells the user
// nothing more.
TEST_F(ServerFailureTest, LockWaitsDeadlocksTimeLimitsAndLostConnectionsAreSaidInFrenchAlone)
{
    const struct {
        int code;
        const char* serverText;
        QString told;
    } cases[] = {
        {1205, "Lock wait timeout exceeded; try restarting transaction", ServerErrorText::RecordHeld()},
        {1213, "Deadlock found when trying to get lock; try restarting transaction", ServerErrorText::RecordHeld()},
        {1969, "Query execution was interrupted (max_statement_time exceeded)", ServerErrorText::TooLong()},
        {2006, "Server has gone away", ServerErrorText::ConnectionLost()},
        {2013, "Lost connection to server during query", ServerErrorText::ConnectionLost()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverText);
        EXPECT_EQ(ServerErrorText::ForStatement(c.code, c.serverText), c.told);
    }
    // As the server sends it.
    const std::optional<AppError> error = failureOf([&] {
        runner.run("SET STATEMENT max_statement_time = 0.001 FOR SELECT COUNT(*) FROM information_schema.columns A, "
                   "information_schema.columns B, information_schema.columns C");
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->serverCode(), 1969);
    EXPECT_EQ(error->message(), ServerErrorText::TooLong());
}

TEST_F(ServerFailureTest, ServerThatCannotBeReachedIsNamedWithItsAddress)
{
    ConnectionSettings nowhere = TestServer::instance().settings(YearDatabase);
    nowhere.port = "1";
    ApplyConnectionSettings("Injoignable", nowhere);
    const QString sentence = "Le serveur de base de données est injoignable à l'adresse " + nowhere.server + ":1.\r\n";
    for (const auto& work : std::vector<std::function<void()>>{
             [] { SqlRunner("Injoignable").run("SELECT 1"); },
             [] { SqlTransaction::Begin("Injoignable"); },
         }) {
        const std::optional<AppError> error = failureOf(work);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->message().startsWith(sentence)) << error->message().toStdString();
        EXPECT_FALSE(error->message().contains(nowhere.password));
    }
}

// A server that stops answering (paused, or the network silent): the first
// statement after the workstation sat unused a moment meets the check of its
// session, which waits the client's one time-out; nothing more is waited for,
// and the message says the server does not answer, not that it cannot be
// reached.
TEST_F(ServerFailureTest, ServerThatStopsAnsweringEndsTheWaitSayingSo)
{
    const ShortWaits waits({.reply = 8});
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    runner.run("SELECT 1");
    QThread::msleep(2500);
    relay->stall();
    QElapsedTimer waited;
    waited.start();
    const std::optional<AppError> error = failureOf([&] { runner.run("SELECT 1"); });
    // The test's own bound: well beyond one time-out, short of two.
    EXPECT_GE(waited.elapsed(), ReplySeconds() * 1000 - 1000);
    EXPECT_LT(waited.elapsed(), ReplySeconds() * 1500);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().startsWith(ServerErrorText::NotAnswering(SqlRunner::HostPort(name))))
        << error->message().toStdString();
    EXPECT_FALSE(error->message().contains("injoignable"));
}

// The server rolled back what the transaction wrote: running the statement
// again on a new session would write it alone, outside any transaction.
TEST_F(ServerFailureTest, StatementOfATransactionWhoseSessionWasLostIsNotRunAgain)
{
    SqlTransaction::Begin(name);
    runner.run("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')");
    TestServer::instance().exec("KILL CONNECTION " + runner.run("SELECT CONNECTION_ID() AS id").text("id"));
    const std::optional<AppError> error =
        failureOf([&] { runner.run("INSERT INTO langue (code, libelle) VALUES ('EN', 'English')"); });
    ASSERT_TRUE(error);
    // Said in French alone: the server's "Server has gone away" adds nothing.
    EXPECT_EQ(error->message(), ServerErrorText::ConnectionLost());
    SqlTransaction::Rollback(name);

    // The next action gets a new session, and nothing of the lost one was kept.
    EXPECT_EQ(runner.run("SELECT COUNT(*) AS n FROM langue").text("n"), "0");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").text("n"), "0");
}

} // namespace
