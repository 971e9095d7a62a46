#include "support/DatabaseTest.h"
#include "data/SchoolYear.h"

namespace {

const QString yearFixture = QStringLiteral("FixtureYear");
const QString centralFixture = QStringLiteral("FixtureCentral");

void buildDatabasesOnce()
{
    static bool built = false;
    if (built)
        return;
    TestServer& server = TestServer::instance();
    server.createCentralDatabase();
    server.createYearDatabase(DatabaseTest::Year);
    // The cases load their rows, and some change the schema, as the installer would.
    ApplyConnectionSettings(yearFixture, server.adminSettings(DatabaseTest::YearDatabase));
    ApplyConnectionSettings(centralFixture, server.adminSettings(QStringLiteral("orvane")));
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
    KVDataModule = dataModule.get();
    Connect(*dataModule);
}

void DatabaseTest::Connect(TKVDataModule& module)
{
    TestServer& server = TestServer::instance();
    module.ConfigureCentralConnection(server.settings(QStringLiteral("orvane")));
    module.ConfigureYearConnection(server.settings(YearDatabase));
}

void DatabaseTest::TearDown()
{
    KVDataModule = nullptr;
    dataModule.reset();
    for (const QString& code : m_otherYears)
        TestServer::instance().dropDatabase(YearDatabaseName(code));
}

void DatabaseTest::grantRights(const QString& login, const QStringList& rights)
{
    year("INSERT IGNORE INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), ?)", {login, login});
    for (const QString& right : rights)
        year("INSERT INTO droits (utilisateur, droit) VALUES (?, ?)", {login, right});
}

SqlResult DatabaseTest::year(const QString& sql, const QVariantList& values)
{
    return SqlRunner(yearFixture).run(sql, values);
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
