/*
 * Checks AnalyzeYearTables by recording, through a statement observer, each ANALYZE sent. Names
 * are matched against the year's tables, and an unknown name throws before anything is sent. The
 * call is refused inside an open transaction.
 */
#include "data/TableStatistics.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

namespace {

class TableStatisticsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
        SqlRunner::SetStatementObserver([this](const QString& sql, const QVariantList&, const QVariantMap&) {
            if (sql.startsWith("ANALYZE"))
                analysed.append(sql);
        });
    }
    void TearDown() override
    {
        // Cleared because the observer captures this fixture, which is destroyed after the test.
        SqlRunner::SetStatementObserver({});
        DatabaseTest::TearDown();
    }
    QStringList analysed;
};

TEST_F(TableStatisticsTest, TablesAreAnalysedUnderTheSchemasOwnNamesOnly)
{
    // Blanks and case are ignored and repeats dropped, so the three names give two tables, kept in
    // order of first appearance.
    AnalyzeYearTables({" Tranche_Eleve ", "eleve", "TRANCHE_ELEVE"});
    EXPECT_EQ(analysed, QStringList({"ANALYZE TABLE tranche_eleve, eleve"}));

    // A name that is not one of the year's tables never reaches the server.
    for (const char* name : {"eleve; DROP TABLE eleve", "eleve`", "orvane.annee", ""})
        EXPECT_THROW(AnalyzeYearTables({QString(name)}), AppError) << name;
    // An empty list sends no statement, so the count stays at the one recorded above.
    AnalyzeYearTables({});
    EXPECT_EQ(analysed.size(), 1);
}

TEST_F(TableStatisticsTest, RefusedInsideATransactionWhichItWouldCommit)
{
    dataModule->StartTransaction();
    dataModule->Year().run("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')");
    EXPECT_THROW(AnalyzeYearTables({"langue"}), AppError);
    dataModule->RollbackTransaction();
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").text("n"), "0");
    EXPECT_TRUE(analysed.isEmpty());
}

} // namespace
