#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"
#include "support/DatabaseTest.h"

namespace {

class SqlRunnerTest : public DatabaseTest {
protected:
    SqlRunner runner{TKVDataModule::KVSQLConnection};
};

TEST_F(SqlRunnerTest, ValuesAreBoundSoQuotesAndWildcardsMatchThemselves)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Fran_ais'), ('EN', 'l''anglais\\\\')");
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle = ?", {"l'anglais\\"}).text("code"), "EN");
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle = :l", QVariantMap{{"l", "l'anglais\\"}})
                  .text("code"),
              "EN");
    const QString pattern = EscapeLikePattern("Fran_") + "%";
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle LIKE ?", {pattern}).size(), 1);
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle LIKE ?", {EscapeLikePattern("%")}).size(), 0);
}

TEST_F(SqlRunnerTest, KeyListsBecomeOnePlaceholderPerKey)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'a'), ('EN', 'b'), ('DE', 'c')");
    const QVariantList keys{"FR", "DE"};
    const SqlResult rows = runner.run(
        "SELECT code FROM langue WHERE code IN (" + Placeholders(int(keys.size())) + ") ORDER BY code", keys);
    EXPECT_EQ(rows.column("code"), QVariantList({"DE", "FR"}));
}

TEST_F(SqlRunnerTest, ColumnsAreKnownWithoutRowsAndWritesReportTheirEffect)
{
    const SqlResult empty = runner.run("SELECT id, code, libelle FROM langue");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.columns.count(), 3);

    const SqlResult insert = runner.run("INSERT INTO langue (code, libelle) VALUES (?, ?)", {"FR", "Français"});
    EXPECT_EQ(insert.rowsAffected, 1);
    EXPECT_GT(insert.lastInsertId.toLongLong(), 0);
    EXPECT_EQ(runner.run("SELECT libelle FROM langue").text("libelle"), "Français");
}

TEST_F(SqlRunnerTest, FailuresRaiseTheServersMessage)
{
    try {
        runner.run("SELECT * FROM table_absente WHERE id = ?", {1});
        FAIL();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("table_absente")) << e.message().toStdString();
    }
    EXPECT_THROW(SqlRunner("ConnexionInconnue").run("SELECT 1"), AppError);
}

TEST_F(SqlRunnerTest, NoRowIsLostOrReportedAsAbsent)
{
    // A bound text beside NULL columns: the row comes back with its NULLs.
    const SqlResult rows =
        runner.run("SELECT ? AS texte, NULL AS vide, SUM(montant) AS somme FROM tranche_eleve", {"x"});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text("texte"), "x");
    EXPECT_TRUE(rows.value("vide").isNull());
    EXPECT_TRUE(rows.value("somme").isNull());
}

} // namespace

TEST_F(SqlRunnerTest, StackedStatementsAreRefusedWithOrWithoutValues)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'a')");
    EXPECT_THROW(runner.run("SELECT 1; DELETE FROM langue"), AppError);
    EXPECT_THROW(runner.run("SELECT ?; DELETE FROM langue", {1}), AppError);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").text("n"), "1");
}
