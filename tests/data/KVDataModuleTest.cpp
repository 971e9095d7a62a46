/*
 * Tests TKVDataModule: transactions on its year connection, its datasets and named children,
 * TestConnection, the server version check, the server clock and the refusal to repoint during a
 * transaction. Counts through dataModule->Year() share the module's open transaction. The
 * fixture's year() reads on another connection and sees only committed rows, so comparing the two
 * shows what is committed. Each case that starts a transaction commits or rolls it back before it
 * ends, so no transaction carries over to the next case.
 */
#include "data/KVDataModuleU.h"
#include "data/ServerRequirement.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QObject>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QThread>

namespace {

class KVDataModuleTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    int rowsOnYearConnection()
    {
        // This runs on the same connection as the transaction, so it sees that transaction's
        // uncommitted rows.
        return dataModule->Year()
            .run(QStringLiteral("SELECT COUNT(*) AS n FROM langue"))
            .value("n")
            .toInt();
    }
    void insertLanguageOnYearConnection(const QString& code)
    {
        dataModule->Year().run(QStringLiteral("INSERT INTO langue (code, libelle) VALUES (?, ?)"),
                               {code, code});
    }
};

TEST_F(KVDataModuleTest, ReadsOnTheYearConnectionSeeTheOpenTransactionsRows)
{
    dataModule->StartTransaction();
    insertLanguageOnYearConnection("FR");
    EXPECT_EQ(rowsOnYearConnection(), 1);
    // Another connection does not see uncommitted rows.
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").value("n").toInt(), 0);
    dataModule->CommitTransaction();
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").value("n").toInt(), 1);
}

TEST_F(KVDataModuleTest, RollbackUndoesEveryStatementOfTheTransaction)
{
    dataModule->StartTransaction();
    insertLanguageOnYearConnection("FR");
    insertLanguageOnYearConnection("EN");
    dataModule->RollbackTransaction();
    EXPECT_FALSE(dataModule->InTransaction());
    EXPECT_EQ(rowsOnYearConnection(), 0);
}

TEST_F(KVDataModuleTest, RollbackWithNothingOpenChangesNothingAndRaisesNothing)
{
    // Inserted outside a transaction, the row is committed at once, so neither rollback can remove
    // it.
    insertLanguageOnYearConnection("FR");
    EXPECT_NO_THROW(dataModule->RollbackTransaction());
    EXPECT_NO_THROW(dataModule->RollbackTransaction());
    EXPECT_EQ(rowsOnYearConnection(), 1);
}

TEST_F(KVDataModuleTest, ASecondStartIsRefusedAndTheFirstStaysOpen)
{
    dataModule->StartTransaction();
    insertLanguageOnYearConnection("FR");
    // The refused second start must not close the first: the rollback still removes FR.
    EXPECT_THROW(dataModule->StartTransaction(), AppError);
    EXPECT_TRUE(dataModule->InTransaction());
    dataModule->RollbackTransaction();
    EXPECT_EQ(rowsOnYearConnection(), 0);
}

TEST_F(KVDataModuleTest, AFailedStatementLeavesTheTransactionForTheHandlerToRollBack)
{
    dataModule->StartTransaction();
    insertLanguageOnYearConnection("FR");
    // The failed statement does not roll back by itself, and FR stays pending until
    // RollbackTransaction.
    EXPECT_THROW(dataModule->Year().run("INSERT INTO no_such_table VALUES (1)"), AppError);
    dataModule->RollbackTransaction();
    EXPECT_EQ(rowsOnYearConnection(), 0);
}

TEST_F(KVDataModuleTest, CommitWithoutTransactionIsRefused)
{
    EXPECT_THROW(dataModule->CommitTransaction(), AppError);
}

TEST_F(KVDataModuleTest, TablesAreFoundWhateverTheLetterCase)
{
    insertLanguageOnYearConnection("FR");
    EXPECT_EQ(dataModule->Year().run("SELECT COUNT(*) AS n FROM LANGUE").value("n").toInt(), 1);
    EXPECT_EQ(dataModule->Year().run("SELECT COUNT(*) AS n FROM Langue").value("n").toInt(), 1);
}

TEST_F(KVDataModuleTest, TheYearConnectionRunsAtReadCommitted)
{
    // tx_isolation is the server's session variable for the isolation level, and its text is
    // compared as is.
    const SqlResult result = dataModule->Year().run("SELECT @@SESSION.tx_isolation AS level");
    EXPECT_EQ(result.text("level"), "READ-COMMITTED");
}

TEST_F(KVDataModuleTest, CloseAllDataSetClosesTheSharedYearDatasetsOnly)
{
    dataModule->ClientDataSetDonnees1.open("SELECT 1 AS x");
    dataModule->ClientDataSetDonnees2.open("SELECT 1 AS x");
    dataModule->SQLQuery1.open("SELECT 1 AS x");
    dataModule->ClientDataSetDonnees3.open("SELECT 1 AS x");
    dataModule->KorvalinClientDataSetDonnee.open("SELECT 1 AS x");

    // Only ClientDataSetDonnees1, ClientDataSetDonnees2 and SQLQuery1 must close.
    // ClientDataSetDonnees3 and the Korvalin dataset stay open, and the Korvalin one closes only
    // through CloseKorvalinConnection.
    dataModule->CloseAllDataSet();

    EXPECT_FALSE(dataModule->ClientDataSetDonnees1.isActive());
    EXPECT_FALSE(dataModule->ClientDataSetDonnees2.isActive());
    EXPECT_FALSE(dataModule->SQLQuery1.isActive());
    EXPECT_TRUE(dataModule->ClientDataSetDonnees3.isActive());
    EXPECT_TRUE(dataModule->KorvalinClientDataSetDonnee.isActive());

    dataModule->CloseKorvalinConnection();
    EXPECT_FALSE(dataModule->KorvalinClientDataSetDonnee.isActive());
}

TEST_F(KVDataModuleTest, CleanComponentByNameFreesOrRenamesAndIgnoresUnknownNames)
{
    auto* first = new QObject(dataModule.get());
    first->setObjectName("ProviderDonnee");
    dataModule->cleanComponentByName("nothing-here", true);
    EXPECT_EQ(dataModule->findChild<QObject*>("ProviderDonnee"), first);

    // Names match whatever the letter case. With false, the child is kept and renamed to the given
    // name plus a suffix, which frees its old name.
    dataModule->cleanComponentByName("PROVIDERDONNEE", false);
    EXPECT_TRUE(first->objectName().startsWith("PROVIDERDONNEE"));
    EXPECT_GT(first->objectName().size(), QString("PROVIDERDONNEE").size());

    auto* second = new QObject(dataModule.get());
    second->setObjectName("ProviderDonnee");
    // With true, the matching child is freed, so no child by that name is left.
    dataModule->cleanComponentByName("providerdonnee", true);
    EXPECT_EQ(dataModule->findChild<QObject*>("ProviderDonnee"), nullptr);
}

TEST_F(KVDataModuleTest, TestConnectionAcceptsGoodValuesAndRefusesBadOnesSilently)
{
    const ConnectionSettings good = TestServer::instance().settings(YearDatabase);
    struct Case {
        const char* what;
        ConnectionSettings values;
        bool accepted;
    };
    // Each bad value changes one setting of good. Port "1" serves as a port nothing answers on,
    // and TestConnection must return false in every case instead of raising.
    const Case cases[] = {
        {"valid values", good, true},
        {"wrong password", {good.server, good.database, good.user, good.port, "wrong"}, false},
        {"unknown database", {good.server, "bd_1900_1901", good.user, good.port, good.password}, false},
        {"unreachable server", {"127.0.0.1", good.database, good.user, "1", good.password}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestConnection(c.values.database, c.values.user, c.values.password,
                                 c.values.server, c.values.port),
                  c.accepted)
            << c.what;
    }
    // No temporary connection is left behind.
    for (const QString& name : QSqlDatabase::connectionNames())
        EXPECT_FALSE(name.startsWith("TestConnection")) << name.toStdString();
}

TEST_F(KVDataModuleTest, AServerBelowTheRequiredVersionIsRefusedBeforeAnythingRunsOnIt)
{
    // The test server is demanded a release it cannot have.
    QString seen;
    // The hook records the version text the server reports and demands 99.0.0. The scope guard
    // clears the hook even if the test stops early.
    SetServerVersionCheck([&seen](const QString& version) {
        seen = version;
        ServerRequirement::Check(version, {99, 0, 0});
    });
    auto restore = qScopeGuard([] { SetServerVersionCheck({}); });
    const ConnectionSettings settings = TestServer::instance().settings(YearDatabase);
    dataModule->ConfigureYearConnection(settings);
    // The hook is cleared before the first query, yet that query is still refused. The check in
    // force when ConfigureYearConnection ran is therefore the one applied.
    SetServerVersionCheck({});

    QString refusal;
    try {
        rowsOnYearConnection();
    } catch (const UnsupportedServer& error) {
        refusal = error.message();
    }
    ASSERT_TRUE(ServerRequirement::MariaDb(seen)) << seen.toStdString(); // the server's own VERSION() text
    EXPECT_EQ(refusal, "Ce serveur de base de données ne convient pas au programme.\r\nVersion trouvée : "
                           + seen.trimmed() + ".\r\nVersion nécessaire : MariaDB 99.0.0 ou plus récente.");
    // After the refusal the connection stays closed, and StartTransaction raises the same way
    // without opening a transaction.
    EXPECT_FALSE(QSqlDatabase::database(TKVDataModule::KVSQLConnection, false).isOpen());
    EXPECT_THROW(dataModule->StartTransaction(), UnsupportedServer);
    EXPECT_FALSE(dataModule->InTransaction());

    // The program's own rule accepts the test server.
    dataModule->ConfigureYearConnection(settings);
    EXPECT_EQ(rowsOnYearConnection(), 0);
}

TEST_F(KVDataModuleTest, ServerDateTimeComesFromTheServerAndNeverGoesBack)
{
    const QDateTime first = GetServerDateTime();
    const QDateTime second = GetServerDateTime();
    EXPECT_TRUE(first.isValid());
    // Two successive reads must not go backwards. The server clock must also agree within 2
    // seconds with NOW() read directly on the central connection.
    EXPECT_LE(first, second);
    const QDateTime direct = central("SELECT NOW() AS n").value("n").toDateTime();
    EXPECT_LE(qAbs(direct.secsTo(second)), 2);
}

TEST_F(KVDataModuleTest, ServerDateTimeReportsAnUnreachableServer)
{
    ConnectionSettings unreachable = TestServer::instance().settings("orvane");
    // With the central connection pointed at port 1, GetServerDateTime must raise an AppError that
    // carries a message.
    unreachable.port = "1";
    dataModule->ConfigureCentralConnection(unreachable);
    try {
        GetServerDateTime();
        FAIL() << "an unreachable server must raise";
    } catch (const AppError& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}

TEST_F(KVDataModuleTest, TheYearConnectionCannotBeRepointedDuringATransaction)
{
    dataModule->StartTransaction();
    // Repointing is refused while a transaction is open, and the rollback below ends that
    // transaction for the next case.
    EXPECT_THROW(dataModule->ConfigureYearConnection(TestServer::instance().settings("orvane")),
                 AppError);
    dataModule->RollbackTransaction();
}

} // namespace
