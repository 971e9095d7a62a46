#include "platform/sql/WriteWall.h"
#include "support/DatabaseTest.h"
#include "support/RefusalOf.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace {

class ProgramAccountTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        for (const char* name : {"test", "test_orvane", "bd_2099_2100"})
            TestServer::instance().dropDatabase(QString::fromLatin1(name));
        DatabaseTest::TearDown();
    }
};

// The server's sample grants let every account create and fill test and
// test_* databases, the program's own included.
TEST_F(ProgramAccountTest, TheProgramsAccountCreatesNoDatabase)
{
    // The server's own refusal, not the program's wall, is what is looked at.
    const WriteOutsideSave serverDecides(TKVDataModule::KVKorvalinSQLConnection,
                                         OutsideSave::TestFixtures);
    for (const char* name : {"test", "test_orvane", "bd_2099_2100"}) {
        EXPECT_TRUE(RefusalOf([&] { KVDataModule->Central().run(QStringLiteral("CREATE DATABASE `%1`").arg(name)); })
                        .contains("denied"))
            << name;
    }
}

// Whoever holds the program's account cannot fill the school's tables with a
// file of his workstation: the school's server refuses it (db/README.md), and
// the program's connections refuse it too, should a server accept it.
TEST_F(ProgramAccountTest, TheProgramsConnectionsLoadNoFileOfTheWorkstation)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("2099/2100\t1\n");
    file.close();
    const QVariant serverSetting = year("SELECT @@GLOBAL.local_infile").value(0, 0);
    year("SET GLOBAL local_infile = 1");
    const auto restored = qScopeGuard([&] { year("SET GLOBAL local_infile = ?", {serverSetting}); });

    SqlRunner::EnsureOpen(TKVDataModule::KVKorvalinSQLConnection);
    QSqlQuery load(QSqlDatabase::database(TKVDataModule::KVKorvalinSQLConnection, false));
    EXPECT_FALSE(load.exec(QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE annee_scolaire").arg(file.fileName())));
    EXPECT_EQ(central("SELECT COUNT(*) FROM annee_scolaire").value(0, 0).toInt(), 0);
}

} // namespace
