#include "data/KVDataModuleU.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "support/DatabaseTest.h"
#include "support/MariaDbRelay.h"
#include "support/RefusalOf.h"

namespace {

// Every save runs in its one SaveCall: whatever it writes, the connection
// lost around its COMMIT is found out before the user is told anything.
class DataTransactionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    void saveGroup()
    {
        SaveCall(Write::StudentGroupCreation).Run([] {
            KVDataModule->Year().run(QStringLiteral("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Groupe A')"));
        });
    }

    int groups() { return year("SELECT COUNT(*) FROM groupeeleve").value(0, 0).toInt(); }

    // What saveGroup raised; empty when it returned.
    QString failureOfSave()
    {
        return RefusalOf([this] { saveGroup(); });
    }
};

// The COMMIT reached the server, its reply lost: the server holds the save,
// which returns as any save that committed.
TEST_F(DataTransactionTest, ACommitWhoseReplyIsLostIsFoundStored)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    relay->cutAfterCommit();
    EXPECT_EQ(failureOfSave(), QString());
    EXPECT_TRUE(relay->hasCut());
    EXPECT_EQ(groups(), 1);
    EXPECT_FALSE(dataModule->InTransaction());
}

// The server out of reach after the lost reply: the save may be stored,
// which the message says with where to look, never that nothing was.
TEST_F(DataTransactionTest, ACommitWhoseOutcomeCannotBeKnownSaysItMayBeStored)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    const QString told = failureOfSave();
    EXPECT_TRUE(ServerErrorText::SaysMaybeRecorded(told)) << told.toStdString();
    EXPECT_TRUE(told.contains(ServerErrorText::CheckBeforeRedoing())) << told.toStdString();
    EXPECT_FALSE(told.contains("rien")) << told.toStdString();
    relay->acceptConnections();
    // Nothing waited for the server here: its COMMIT may still be running.
    EXPECT_EQ(settledCount("SELECT COUNT(*) FROM groupeeleve", 1), 1);
}

// Lost before the COMMIT: the server rolled back, and the user reads that
// nothing was recorded.
TEST_F(DataTransactionTest, AConnectionLostBeforeTheCommitSaysNothingWasRecorded)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    relay->cutAfterStatement("INSERT INTO groupeeleve");
    const QString told = failureOfSave();
    EXPECT_TRUE(told.contains(ServerErrorText::ConnectionLost())) << told.toStdString();
    EXPECT_EQ(settledCount("SELECT COUNT(*) FROM groupeeleve", 0), 0);
    EXPECT_FALSE(dataModule->InTransaction());
}

} // namespace
