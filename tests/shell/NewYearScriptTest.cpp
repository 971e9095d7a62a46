#include "data/YearSchemaVersion.h"
#include "support/AdminScript.h"
#include "support/DatabaseTest.h"

#include <QScopeGuard>

namespace {

const QString YearVersionFunction =
    QStringLiteral("CREATE OR REPLACE FUNCTION bd_2011_2012.version_schema() RETURNS INT DETERMINISTIC NO SQL "
                   "SQL SECURITY INVOKER RETURN %1");

// tools/new-year.sh, run on the test server with the administration account.
class NewYearScriptTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        central("INSERT INTO annee_scolaire (code, active, date_debut) VALUES ('2011/2012', '1', CURDATE())");
    }

    void TearDown() override
    {
        // Left only when a code is taken.
        TestServer::instance().dropDatabase(QStringLiteral("bd_2013_2012"));
        TestServer::instance().dropDatabase(QStringLiteral("bd_2012_2012"));
        TestServer::instance().dropDatabase(QStringLiteral("bd_2012_2013"));
        TestServer::instance().dropDatabase(QStringLiteral("bd_2013_2014"));
        DatabaseTest::TearDown();
    }

    using Run = AdminScriptRun;

    static Run newYear(const QString& code, const QString& from)
    {
        return RunAdminScript(QStringLiteral("new-year.sh"), {code, from});
    }

    QStringList years()
    {
        const SqlResult rows = central("SELECT CONCAT(code, ':', active) AS y FROM annee_scolaire ORDER BY code");
        QStringList listed;
        for (int i = 0; i < rows.size(); ++i)
            listed.append(rows.text(i, "y"));
        return listed;
    }
};

// 2013/2012 was taken: its database was created and it became the active year.
TEST_F(NewYearScriptTest, AYearCodeWhoseSecondYearDoesNotFollowTheFirstChangesNothing)
{
    const struct {
        const char* code;
        const char* from;
        const char* refused;
    } cases[] = {
        {"2013/2012", "2011/2012", "2013/2012"},
        {"2012/2012", "2011/2012", "2012/2012"},
        {"2012/2013", "2012/2011", "2012/2011"},
    };
    for (const auto& c : cases) {
        const Run run = newYear(c.code, c.from);
        EXPECT_NE(run.exitCode, 0) << c.code;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Code d'année scolaire incorrect : '%1'").arg(c.refused)))
            << run.errors.toStdString();
        EXPECT_EQ(years(), QStringList{"2011/2012:1"}) << c.code;
        EXPECT_TRUE(TestServer::instance()
                        .exec("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE 'bd\\_2013%' "
                              "OR SCHEMA_NAME = 'bd_2012_2012'")
                        .isEmpty())
            << c.code;
    }
}

// Two new years at once: the first, half-way (its change of the active year
// waits for a row another session holds), keeps the server to itself; the
// second is refused at once, naming the year still active, and creates nothing.
TEST_F(NewYearScriptTest, OfTwoNewYearsAtOnceTheSecondIsRefusedNamingTheActiveYear)
{
    AdminSession holder;
    ASSERT_TRUE(holder.exec("START TRANSACTION"));
    ASSERT_TRUE(holder.exec("SELECT code FROM orvane.annee_scolaire FOR UPDATE"));
    const std::unique_ptr<QProcess> first =
        StartAdminScript(QStringLiteral("new-year.sh"), {QStringLiteral("2012/2013"), QStringLiteral("2011/2012")});
    ASSERT_TRUE(ComesWithinAMinute(SomeSessionWaitsForARow));

    const Run second = newYear("2013/2014", "2011/2012");
    holder.exec("COMMIT");
    const Run firstRun = FinishAdminScript(*first);

    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.errors.contains("Echec : une autre création d'année (tools/new-year.sh) est en cours"))
        << second.errors.toStdString();
    EXPECT_TRUE(second.errors.contains("l'année active est 2011/2012. Rien n'a été changé"))
        << second.errors.toStdString();
    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.errors.toStdString();
    // What the copy leaves to the school, said as it ends.
    EXPECT_TRUE(firstRun.output.contains("puis autoriser de nouveau chaque caissier à percevoir ses frais "
                                         "(Administration > Utilisateur > Autorisations Versement)"))
        << firstRun.output.toStdString();
    EXPECT_EQ(years(), QStringList({"2011/2012:0", "2012/2013:1"}));
    EXPECT_TRUE(TestServer::instance()
                    .exec("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'bd_2013_2014'")
                    .isEmpty());
}

// A year made by an earlier version and not upgraded would be copied into a
// year of today's shape as it stands (its administrator with the eight rights
// the first version gave): it is refused, naming the upgrade command.
TEST_F(NewYearScriptTest, AYearOfAnEarlierVersionIsRefusedNamingTheUpgradeCommand)
{
    const auto restore = qScopeGuard([] {
        TestServer::instance().exec(YearVersionFunction.arg(YearSchemaVersion::Required));
    });
    const struct {
        QString change;
        QString found;
    } cases[] = {
        {"DROP FUNCTION bd_2011_2012.version_schema", "aucune"},
        {YearVersionFunction.arg(YearSchemaVersion::Required - 1), QString::number(YearSchemaVersion::Required - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        TestServer::instance().exec(c.change);
        const Run run = newYear("2012/2013", "2011/2012");
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Echec : la base bd_2011_2012 (année 2011/2012) a été créée par "
                                                       "une version antérieure du programme (version du schéma "
                                                       "trouvée : %1, attendue : %2)")
                                            .arg(c.found)
                                            .arg(YearSchemaVersion::Required)))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("tools/upgrade-year.sh 2011/2012")) << run.errors.toStdString();
        EXPECT_EQ(years(), QStringList{"2011/2012:1"});
        EXPECT_TRUE(TestServer::instance()
                        .exec("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'bd_2012_2013'")
                        .isEmpty());
    }
}

} // namespace
