/*
 * Gives each database case a test server whose central and year databases are created once per
 * program and emptied before every case, with a fresh data module connected to both. The fixture's
 * own admin connections, FixtureYear and FixtureCentral, load rows and read results apart from the
 * module. Other helpers route the module's year connection through a relay, add other year
 * databases, and lift the write wall for cases below the saves. TearDown releases these before
 * dropping the extra years.
 */
#include "support/DatabaseTest.h"
#include "data/SchoolYear.h"
#include "platform/sql/WriteWall.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const QString yearFixture = QStringLiteral("FixtureYear");
const QString centralFixture = QStringLiteral("FixtureCentral");

void buildDatabasesOnce()
{
    // The static flag makes the creation and the fixture connections happen only for the first
    // case of the test program; later cases only empty the databases.
    static bool built = false;
    if (built)
        return;
    TestServer& server = TestServer::instance();
    server.createCentralDatabase();
    server.createYearDatabase(DatabaseTest::Year);
    // The cases load their rows, and some change the schema, as the installer would.
    ApplyConnectionSettings(yearFixture, server.adminSettings(DatabaseTest::YearDatabase), ConnectionUse::Fixture);
    ApplyConnectionSettings(centralFixture, server.adminSettings(QStringLiteral("orvane")), ConnectionUse::Fixture);
    built = true;
}

} // namespace

void DatabaseTest::SetUp()
{
    buildDatabasesOnce();
    TestServer& server = TestServer::instance();
    server.emptyDatabase(QStringLiteral("orvane"));
    server.emptyDatabase(YearDatabase);
    dataModule = std::make_unique<TKVDataModule>();
    // The global pointer names the case's own module; TearDown nulls it before resetting the
    // module, so it never outlives it.
    KVDataModule = dataModule.get();
    Connect(*dataModule);
}

void DatabaseTest::Connect(TKVDataModule& module)
{
    TestServer& server = TestServer::instance();
    module.ConfigureCentralConnection(server.settings(QStringLiteral("orvane")));
    module.ConfigureYearConnection(server.settings(YearDatabase));
}

std::unique_ptr<MariaDbRelay> DatabaseTest::relayYearConnection()
{
    ConnectionSettings settings = TestServer::instance().settings(YearDatabase);
    auto relay = std::make_unique<MariaDbRelay>(settings.server.toUtf8(), settings.port.toInt());
    // Only the port changes, so the module connects to the relay, which itself forwards to the
    // server's real host and port.
    settings.port = QString::number(relay->port());
    dataModule->ConfigureYearConnection(settings);
    return relay;
}

int DatabaseTest::settledCount(const QString& sql, int atLeast)
{
    QElapsedTimer waited;
    waited.start();
    // The count is polled every 50 ms until it reaches atLeast or 5 s pass. Example: with atLeast
    // 1 and a row appearing at 300 ms, the loop stops, then 200 ms more may let a second row
    // arrive, and the final read returns 2.
    int count = year(sql).value(0, 0).toInt();
    while (count < atLeast && !waited.hasExpired(5000)) {
        QThread::msleep(50);
        count = year(sql).value(0, 0).toInt();
    }
    // Whatever a second run would have written comes right after the first.
    QThread::msleep(200);
    return year(sql).value(0, 0).toInt();
}

void DatabaseTest::TearDown()
{
    // The write allowances go before the module, while its connections still exist.
    m_belowSaves.clear();
    KVDataModule = nullptr;
    dataModule.reset();
    for (const QString& code : m_otherYears)
        TestServer::instance().dropDatabase(YearDatabaseName(code));
}

void DatabaseTest::grantRights(const QString& login, const QStringList& rights)
{
    // INSERT IGNORE keeps an existing account as it is; a new one gets password SHA1('x') and its
    // login as name.
    year("INSERT IGNORE INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), ?)", {login, login});
    for (const QString& right : rights)
        year("INSERT INTO droits (utilisateur, droit) VALUES (?, ?)", {login, right});
}

SqlResult DatabaseTest::year(const QString& sql, const QVariantList& values)
{
    return SqlRunner(yearFixture).run(sql, values);
}

SqlRunner DatabaseTest::fixtureYear()
{
    return SqlRunner(yearFixture);
}

SqlResult DatabaseTest::central(const QString& sql, const QVariantList& values)
{
    return SqlRunner(centralFixture).run(sql, values);
}

void DatabaseTest::createOtherYear(const QString& code)
{
    TestServer::instance().createYearDatabase(code);
    m_otherYears.append(code);
}

void DatabaseTest::writeBelowSaves()
{
    for (const QString& connection : {TKVDataModule::KVSQLConnection, TKVDataModule::KVKorvalinSQLConnection})
        m_belowSaves.push_back(std::make_unique<WriteOutsideSave>(connection, OutsideSave::TestFixtures));
}
