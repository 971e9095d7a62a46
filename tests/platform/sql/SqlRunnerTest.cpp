/*
 * Runs statements through SqlRunner against a test database and checks what comes back: values
 * bound by position or by :name, accents composed, key lists, batched inserts, columns known
 * without rows, write effects, and AppError on refusals. SqlRunnerCacheTest covers statements run
 * again after new values, a failure, a closed connection and a reconfiguration. It also compares
 * the runner's columns, values and types with what a plain QSqlQuery reads for the same statement.
 * Each fixture runs the base SetUp before writeBelowSaves.
 */
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"
#include "support/DatabaseTest.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <optional>

namespace {

class SqlRunnerTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    SqlRunner runner{TKVDataModule::KVSQLConnection};
};

TEST_F(SqlRunnerTest, ValuesAreBoundSoQuotesAndWildcardsMatchThemselves)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Fran_ais'), ('EN', 'l''anglais\\\\')");
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle = ?", {"l'anglais\\"}).text("code"), "EN");
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle = :l", QVariantMap{{"l", "l'anglais\\"}})
                  .text("code"),
              "EN");
    // The escaped _ matches only an underscore, so the pattern finds Fran_ais but would not find a
    // label such as Français.
    const QString pattern = EscapeLikePattern("Fran_") + "%";
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle LIKE ?", {pattern}).size(), 1);
    // An escaped % matches only a label that is exactly %, which no row holds, hence zero rows.
    EXPECT_EQ(runner.run("SELECT code FROM langue WHERE libelle LIKE ?", {EscapeLikePattern("%")}).size(), 0);
}

// "ç" typed as c + U+0327 reaches the server as the one letter, in every
// statement, by position or by name: it is stored so, and found so by a
// later statement given the same text as typed.
TEST_F(SqlRunnerTest, TextsReachTheServerWithTheirAccentsComposed)
{
    const QString decomposed = QString::fromUtf8("Franc\u0327ais");
    // Compares stored bytes as hex, so two forms of ç that look alike on screen cannot pass for
    // each other.
    const auto hexOf = [&](const QString& code) {
        return year("SELECT HEX(libelle) FROM langue WHERE code = ?", {code}).value(0, 0).toString();
    };
    // Expected bytes of the label with ç stored as one composed letter; the decomposed form would
    // give a different hex.
    const QString composedHex = "4672616EC3A7616973";
    runner.run("INSERT INTO langue (code, libelle) VALUES (?, ?)", {"FR", decomposed});
    EXPECT_EQ(hexOf("FR"), composedHex);
    // Same check for values bound by name; the leading x adds its own byte ahead of the same
    // composed bytes.
    runner.run("INSERT INTO langue (code, libelle) VALUES (:c, :l)", QVariantMap{{"c", "F2"}, {"l", "x" + decomposed}});
    EXPECT_EQ(hexOf("F2"), "78" + composedHex);
    // E plus a combining acute is composed on insert, so a later lookup with the precomposed É
    // finds the row.
    runner.run("INSERT INTO langue (code, libelle) VALUES (?, 'Anglais')", {"E" + QString(QChar(0x0301))});
    EXPECT_EQ(runner.run("SELECT libelle FROM langue WHERE code = ?", {QString::fromUtf8("É")}).text("libelle"),
              "Anglais");
    // The WHERE value is composed too, so it matches the row stored earlier, and rowsAffected
    // reports that one row.
    EXPECT_EQ(runner.run("UPDATE langue SET code = 'F3' WHERE libelle = ?", {"x" + decomposed}).rowsAffected, 1);
}

TEST_F(SqlRunnerTest, KeyListsBecomeOnePlaceholderPerKey)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'a'), ('EN', 'b'), ('DE', 'c')");
    const QVariantList keys{"FR", "DE"};
    // Placeholders builds one placeholder per key for the IN list, and keys binds to them by
    // position.
    const SqlResult rows = runner.run(
        "SELECT code FROM langue WHERE code IN (" + Placeholders(int(keys.size())) + ") ORDER BY code", keys);
    EXPECT_EQ(rows.column("code"), QVariantList({"DE", "FR"}));
}

TEST_F(SqlRunnerTest, ManyRowsGoInStatementsOfAtMostTheBatchSize)
{
    int statements = 0;
    // Counts every statement the runner sends; the observer is static, so the test clears it
    // before its last query.
    SqlRunner::SetStatementObserver([&](const QString&, const QVariantList&, const QVariantMap&) { ++statements; });
    const QString head = "INSERT INTO langue (code, libelle) VALUES ";
    // An empty row list sends no statement at all.
    runner.insertRows(head, "(?, ?)", {});
    EXPECT_EQ(statements, 0);
    // Five rows with a batch size of 2 go as statements of 2, 2 and 1 rows: three statements.
    runner.insertRows(head, "(?, ?)", {{"FR", "a"}, {"EN", "b"}, {"DE", "c"}, {"ES", "d"}, {"IT", "e"}}, 2);
    EXPECT_EQ(statements, 3);
    // Two rows within the default batch size go as one statement, which brings the count to four.
    runner.insertRows(head, "(?, UUID())", {{"PT"}, {"NL"}}); // the label unique, as its key wants
    EXPECT_EQ(statements, 4);
    SqlRunner::SetStatementObserver({});
    EXPECT_EQ(runner.run("SELECT code FROM langue ORDER BY id").column("code"),
              QVariantList({"FR", "EN", "DE", "ES", "IT", "PT", "NL"}));
}

TEST_F(SqlRunnerTest, ColumnsAreKnownWithoutRowsAndWritesReportTheirEffect)
{
    // A select with no rows still reports its three columns.
    const SqlResult empty = runner.run("SELECT id, code, libelle FROM langue");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.columns.count(), 3);

    const SqlResult insert = runner.run("INSERT INTO langue (code, libelle) VALUES (?, ?)", {"FR", "Français"});
    EXPECT_EQ(insert.rowsAffected, 1);
    // lastInsertId carries the key the server gave the new row.
    EXPECT_GT(insert.lastInsertId.toLongLong(), 0);
    EXPECT_EQ(runner.run("SELECT libelle FROM langue").text("libelle"), "Français");
}

TEST_F(SqlRunnerTest, FailuresRaiseTheServersMessageWithItsAccents)
{
    // Seeds the receipt number that the second case repeats.
    runner.run("INSERT INTO recu (numero, mat_eleve) VALUES (?, ?)", {"É1", "E001"});
    // Refused when prepared, then when run.
    const struct {
        const char* sql;
        QVariantList values;
        const char* said;
    } cases[] = {{"SELECT * FROM table_absente_é WHERE id = ?", {1}, "table_absente_é"},
                 // The value the key already holds, as the server quoted it.
                 {"INSERT INTO recu (numero, mat_eleve) VALUES (?, ?)", {"É1", "E001"}, "« É1 »"}};
    for (const auto& c : cases) {
        try {
            runner.run(c.sql, c.values);
            FAIL() << c.sql;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.said))) << e.message().toStdString();
        }
    }
    // An unknown connection name raises AppError too, not some other exception type.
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

TEST_F(SqlRunnerTest, StackedStatementsAreRefusedWithOrWithoutValues)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'a')");
    // A string holding two statements is refused whole; the row count of 1 afterwards shows the
    // DELETE did not run.
    EXPECT_THROW(runner.run("SELECT 1; DELETE FROM langue"), AppError);
    EXPECT_THROW(runner.run("SELECT ?; DELETE FROM langue", {1}), AppError);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM langue").text("n"), "1");
}

class SqlRunnerCacheTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    // Kept as a field because the cache count and QSqlDatabase::database are looked up by this
    // name.
    const QString name = TKVDataModule::KVSQLConnection;
    SqlRunner runner{name};
};

TEST_F(SqlRunnerCacheTest, ServerRefusalsCarryTheServersNumberAndOurOwnCarryNone)
{
    // Server refusals carry the server's own number in serverCode; a failure the runner finds
    // itself, such as an unknown connection, carries none.
    const struct {
        std::function<void()> run;
        std::optional<int> code;
    } cases[] = {
        {[&] { runner.run("SELECT * FROM table_absente WHERE id = ?", {1}); }, 1146},
        {[&] { runner.run("SELEC 1"); }, 1064},
        {[&] { SqlRunner("ConnexionInconnue").run("SELECT 1"); }, std::nullopt},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "no failure";
        } catch (const AppError& error) {
            EXPECT_EQ(error.serverCode(), c.code) << error.message().toStdString();
        }
    }
}

TEST_F(SqlRunnerCacheTest, StatementRunAgainTakesOnlyItsNewValues)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'a'), ('EN', NULL)");
    const QString sql = "SELECT code FROM langue WHERE libelle <=> ? ORDER BY code";
    EXPECT_EQ(runner.run(sql, {"a"}).column("code"), QVariantList{"FR"});
    // <=> treats NULL as equal to NULL, so a null QVariant bound here finds EN's NULL label.
    EXPECT_EQ(runner.run(sql, {QVariant()}).column("code"), QVariantList{"EN"});
    EXPECT_EQ(runner.run(sql, {"b"}).size(), 0);
    const QString named = "SELECT code FROM langue WHERE code = :c";
    EXPECT_EQ(runner.run(named, QVariantMap{{"c", "FR"}}).text("code"), "FR");
    EXPECT_EQ(runner.run(named, QVariantMap{{"c", "EN"}}).text("code"), "EN");
    // Too few values is refused, as by a statement never run before, not
    // completed with the previous run's.
    EXPECT_THROW(runner.run("SELECT ? AS a, ? AS b", {1}), AppError);
    EXPECT_EQ(runner.run("SELECT ? AS a, ? AS b", {1, 2}).text("b"), "2");
    // Even after a full run of this statement, one value is refused again rather than completed
    // with the 2 bound earlier.
    EXPECT_THROW(runner.run("SELECT ? AS a, ? AS b", {3}), AppError);
    EXPECT_EQ(runner.run("SELECT ? AS a, ? AS b", {3, 4}).text("b"), "4");
}

TEST_F(SqlRunnerCacheTest, StatementsSurviveAFailureAReconnectionAndAReconfiguration)
{
    const QString insert = "INSERT INTO langue (id, code) VALUES (?, ?)";
    runner.run(insert, {1, "FR"});
    // The first run leaves the prepared insert cached for this connection name.
    EXPECT_GE(SqlRunner::CachedStatementCount(name), 1);
    try {
        // Id 1 is already held, so this fails; the next insert shows the cached statement still
        // works after the failure.
        runner.run(insert, {1, "EN"});
        FAIL();
    } catch (const AppError& error) {
        EXPECT_EQ(error.serverCode(), 1062);
    }
    runner.run(insert, {2, "EN"});

    // The connection closed behind the runner's back, then a new session.
    QSqlDatabase::database(name, false).close();
    // After the close, the insert runs on a new session, and the cache then holds only this
    // statement.
    runner.run(insert, {3, "DE"});
    EXPECT_EQ(SqlRunner::CachedStatementCount(name), 1);
    // Pointed at the server again (a new driver session).
    dataModule->ConfigureYearConnection(TestServer::instance().settings(YearDatabase));
    // Reconfiguring the connection empties its cache.
    EXPECT_EQ(SqlRunner::CachedStatementCount(name), 0);
    runner.run(insert, {4, "IT"});
    // The data module's transaction on a reused statement still rolls back.
    dataModule->StartTransaction();
    runner.run(insert, {5, "ES"});
    dataModule->RollbackTransaction();
    // The failed EN with id 1 and the rolled-back ES are both absent from the result.
    EXPECT_EQ(year("SELECT GROUP_CONCAT(code ORDER BY id) AS c FROM langue").text("c"), "FR,EN,DE,IT");
}

} // namespace

namespace {

// What Qt's own driver reads for a prepared statement: the reference the
// runner's values, types and columns must match one for one.
struct QtRead {
    // Taken after exec, so it describes the result's columns even when no row follows.
    QSqlRecord columns;
    QList<QVariantList> rows;
};

// Prepares the statement, binds the values by position, runs it forward-only and copies every
// value of every row. Failures are reported with EXPECT, so the comparisons that follow still run.
QtRead readWithQt(const QString& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    QtRead read;
    read.columns = query.record();
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < read.columns.count(); ++i)
            row.append(query.value(i));
        read.rows.append(row);
    }
    return read;
}

TEST_F(SqlRunnerCacheTest, ValuesColumnsAndTypesAreThoseOfQtsOwnDriver)
{
    // Temporary tables belong to a session: the runner's own writes them, on
    // the administration account (the program's may create no table).
    dataModule->ConfigureYearConnection(TestServer::instance().adminSettings(YearDatabase));
    // Dropped first, so a table left in this session does not make the CREATE fail.
    runner.run("DROP TEMPORARY TABLE IF EXISTS types_lus");
    runner.run("CREATE TEMPORARY TABLE types_lus (id INT AUTO_INCREMENT PRIMARY KEY, t TINYINT, "
               "tu TINYINT UNSIGNED, s SMALLINT, i INT, iu INT UNSIGNED, b BIGINT, d DECIMAL(15,2), f FLOAT, "
               "r DOUBLE, dt DATE, tm TIME, dtm DATETIME, ts TIMESTAMP NULL, v VARCHAR(100), c CHAR(1), "
               "x TEXT, bl MEDIUMBLOB, y YEAR)");
    const QString insert = "INSERT INTO types_lus (t, tu, s, i, iu, b, d, f, r, dt, tm, dtm, ts, v, c, x, bl, y) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Values at the edge of each type: 200u and 4000000000u need unsigned columns, the bigint
    // value is beyond 32 bits, the date is a leap day, the text is 5000 é long, and the blob holds
    // a zero byte, with its length given so the zero does not end it.
    const SqlResult written = runner.run(
        insert, {-5, 200u, -300, -70000, 4000000000u, qint64(-9000000000LL), 12500.75, 1.5f, 2.25,
                 QDate(2012, 2, 29), QTime(13, 45, 30), QDateTime(QDate(2011, 9, 5), QTime(8, 0)),
                 QDateTime(QDate(2012, 1, 1), QTime(0, 0, 1)), QString("Élève \"x\" 'y'"), QString("M"),
                 QString(5000, QChar(0x00E9)), QByteArray("\x00\x01\xFFphoto", 8), 2012});
    EXPECT_EQ(written.rowsAffected, 1);
    // Compared as a QVariant, so both the type quint64 and the value 1 must match.
    EXPECT_EQ(written.lastInsertId, QVariant(quint64(1)));
    // Nulls and empties of each type; a null QString in v and an empty one in c check that NULL
    // and an empty text stay distinct.
    runner.run(insert, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant(), QVariant(), QDate(), QTime(), QDateTime(), QVariant(), QString(), QString(""),
                        QVariant(), QByteArray(), QVariant()});
    // The second select adds aggregates, a constant NULL, a comparison, casts and date and time
    // parts taken from a datetime.
    const QStringList selects{
        "SELECT * FROM types_lus ORDER BY id",
        "SELECT COUNT(*) AS n, SUM(d) AS s, MAX(v) AS m, NULL AS rien, 1 = 1 AS vrai, CAST(MAX(d) AS CHAR) AS "
        "texte, DATE(MAX(dtm)) AS jour, TIME(MAX(dtm)) AS heure, MAX(bl) AS photo FROM types_lus WHERE id >= ?",
    };
    for (const QString& sql : selects) {
        SCOPED_TRACE(sql.toStdString());
        // Only the second select has a placeholder, bound to 1 so that every row counts.
        const QVariantList values = sql.contains('?') ? QVariantList{1} : QVariantList{};
        const SqlResult ours = runner.run(sql, values);
        const QtRead qt = readWithQt(name, sql, values);
        ASSERT_EQ(ours.columns.count(), qt.columns.count());
        for (int c = 0; c < qt.columns.count(); ++c) {
            EXPECT_EQ(ours.columns.field(c).name(), qt.columns.field(c).name());
            // Types are compared too, so a value that is equal only after conversion still fails.
            EXPECT_EQ(ours.columns.field(c).metaType(), qt.columns.field(c).metaType()) << c;
            EXPECT_EQ(ours.columns.field(c).tableName(), qt.columns.field(c).tableName());
        }
        ASSERT_EQ(ours.size(), qt.rows.size());
        for (int r = 0; r < ours.size(); ++r) {
            for (int c = 0; c < qt.columns.count(); ++c) {
                const QVariant mine = ours.value(r, c);
                const QVariant theirs = qt.rows[r][c];
                SCOPED_TRACE(qt.columns.fieldName(c).toStdString() + " row " + std::to_string(r));
                // Checked apart from equality, since QVariant comparison can convert between types
                // and treat differently typed values as equal.
                EXPECT_EQ(mine.metaType(), theirs.metaType());
                EXPECT_EQ(mine.isNull(), theirs.isNull());
                EXPECT_EQ(mine, theirs) << mine.toString().toStdString() << " / " << theirs.toString().toStdString();
            }
        }
    }
}

} // namespace
