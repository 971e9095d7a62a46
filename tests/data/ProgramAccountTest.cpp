#include "support/DatabaseTest.h"
#include "support/RefusalOf.h"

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
    for (const char* name : {"test", "test_orvane", "bd_2099_2100"}) {
        EXPECT_TRUE(RefusalOf([&] { KVDataModule->Central().run(QStringLiteral("CREATE DATABASE `%1`").arg(name)); })
                        .contains("denied"))
            << name;
    }
}

} // namespace
