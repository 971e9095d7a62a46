#include "platform/sql/SqlRunner.h"
#include "support/DatabaseTest.h"

#include <QDate>

namespace {

class SqlResultTest : public DatabaseTest {
protected:
    SqlRunner runner{TKVDataModule::KVSQLConnection};
};

TEST_F(SqlResultTest, ColumnsAreFoundByNameAsARecordFindsThem)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français'), ('EN', 'Anglais')");
    const SqlResult rows =
        runner.run("SELECT L.code, L.libelle AS Nom, L.code AS code, NULL AS vide FROM langue L ORDER BY L.code");
    ASSERT_EQ(rows.size(), 2);
    const struct {
        QString name;
        QVariant first;
    } cases[] = {
        {"code", "EN"},       // the first of two columns of one name
        {"CODE", "EN"},       // any letter case
        {"nom", "Anglais"},   // an alias
        {"NOM", "Anglais"},
        {"absente", QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows.value(0, c.name), c.first) << c.name.toStdString();
    EXPECT_EQ(rows.indexOf("vide"), 3);
    EXPECT_EQ(rows.indexOf("absente"), -1);
    EXPECT_TRUE(rows.value("vide").isNull());
    EXPECT_EQ(rows.text(1, "Nom"), "Français");
    // Outside the rows or the columns: nothing, never another cell.
    EXPECT_FALSE(rows.value(2, "code").isValid());
    EXPECT_FALSE(rows.value(-1, "code").isValid());
    EXPECT_FALSE(rows.value(0, 4).isValid());
    EXPECT_EQ(rows.column("Nom"), QVariantList({"Anglais", "Français"}));
}

TEST_F(SqlResultTest, RowsReadAsRecordsAndCopiesKeepTheirValues)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français'), ('EN', 'Anglais'), ('DE', 'Allemand')");
    SqlResult copy;
    {
        const SqlResult rows = runner.run("SELECT code, libelle FROM langue ORDER BY code");
        copy = rows;
    }
    QStringList seen;
    for (const SqlRow& row : copy.rows)
        seen.append(row.value(0).toString() + "=" + row.value("LIBELLE").toString());
    EXPECT_EQ(seen, QStringList({"DE=Allemand", "EN=Anglais", "FR=Français"}));

    // Callers that want a record get a full one.
    QStringList names;
    for (const QSqlRecord& record : copy.rows)
        names.append(record.fieldName(1) + ":" + record.value("code").toString());
    EXPECT_EQ(names, QStringList({"libelle:DE", "libelle:EN", "libelle:FR"}));
    EXPECT_EQ(copy.rows.first().count(), 2);
    EXPECT_EQ(copy.rows.last().value("code"), "FR");

    // A result without rows still knows its columns; an empty one knows none.
    const SqlResult none = runner.run("SELECT code, libelle FROM langue WHERE code = 'XX'");
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.rows.columnCount(), 2);
    EXPECT_EQ(none.indexOf("libelle"), 1);
    EXPECT_EQ(SqlResult().rows.columnCount(), 0);
    EXPECT_FALSE(SqlResult().value("code").isValid());
}

TEST_F(SqlResultTest, RepeatedTextsKeepEachRowsOwnValue)
{
    // Texts that repeat, differ only by case, are empty or NULL, beside a
    // column whose texts never repeat and one that repeats only late: every
    // row reads back what it holds.
    const SqlResult rows = runner.run(
        "SELECT seq, CASE seq % 5 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'Oui' WHEN 3 THEN 'oui' "
        "ELSE CONCAT('classe ', seq % 30) END AS repeated, CONCAT('nom ', seq) AS distinct_text, "
        "IF(seq > 150, 'tard', CONCAT('t', seq)) AS later FROM seq_1_to_200 ORDER BY seq");
    ASSERT_EQ(rows.size(), 200);
    for (int row = 0; row < rows.size(); ++row) {
        const int seq = row + 1;
        const QVariant repeated = rows.value(row, "repeated");
        const QString expected[] = {QString(), "", "Oui", "oui", QString("classe %1").arg(seq % 30)};
        EXPECT_EQ(repeated.isNull(), seq % 5 == 0) << seq;
        EXPECT_EQ(repeated.toString(), expected[seq % 5]) << seq;
        EXPECT_EQ(rows.text(row, "distinct_text"), QString("nom %1").arg(seq));
        EXPECT_EQ(rows.text(row, "later"), seq > 150 ? QString("tard") : QString("t%1").arg(seq));
    }
    // A value changed by a caller changes no other row.
    QString second = rows.text(1, "repeated");
    second.append("!");
    EXPECT_EQ(rows.text(6, "repeated"), "Oui");
}

TEST_F(SqlResultTest, PiecesAppendedReadAsOneResultAndLeaveTheirSourceAlone)
{
    // Pieces of a list as a scroll reads them: texts, numbers, dates and
    // NULLs, one piece without rows among them, and rows written after the
    // last piece appended.
    const QString piece = "SELECT seq, IF(seq % 3 = 0, NULL, CONCAT('nom ', seq)) AS nom, "
                          "(CAST(seq AS SIGNED) - 10) * 1.5 AS montant, DATE('2008-01-01') + INTERVAL seq DAY AS jour "
                          "FROM seq_1_to_20 WHERE seq BETWEEN ? AND ? ORDER BY seq";
    SqlResult list = runner.run(piece, {1, 4});
    const SqlResult second = runner.run(piece, {5, 11});
    list.rows.appendRows(runner.run(piece, {30, 40}).rows);
    list.rows.appendRows(second.rows);
    const SqlResult last = runner.run(piece, {12, 19});
    list.rows.appendRows(last.rows);
    list.rows.append(QVariant(20));
    list.rows.appendText("vingt", 5);
    list.rows.append(QVariant(15.0));
    list.rows.append(QVariant(QDate(2008, 1, 21)));
    list.rows.endRow();
    ASSERT_EQ(list.size(), 20);
    for (int row = 0; row < list.size(); ++row) {
        const int seq = row + 1;
        EXPECT_EQ(list.value(row, "seq").toInt(), seq);
        EXPECT_EQ(list.value(row, "nom").isNull(), seq % 3 == 0) << seq;
        if (seq < 20 && seq % 3 != 0) {
            EXPECT_EQ(list.text(row, "nom"), QString("nom %1").arg(seq));
        }
        EXPECT_EQ(list.value(row, "montant").toDouble(), (seq - 10) * 1.5) << seq;
        EXPECT_EQ(list.value(row, "jour").toDate(), QDate(2008, 1, 1).addDays(seq)) << seq;
    }
    EXPECT_EQ(list.text(19, "nom"), "vingt");
    EXPECT_FALSE(list.value(20, "seq").isValid());
    // The pieces appended keep their own rows only, the row written after
    // the last of them included.
    ASSERT_EQ(second.size(), 7);
    EXPECT_EQ(second.value(0, "seq").toInt(), 5);
    EXPECT_EQ(second.text(6, "nom"), "nom 11");
    ASSERT_EQ(last.size(), 8);
    EXPECT_EQ(last.text(7, "nom"), "nom 19");
    EXPECT_FALSE(last.value(8, "nom").isValid());

    // Appended to a result without rows, a piece is the whole of it.
    SqlResult empty = runner.run(piece, {50, 60});
    empty.rows.appendRows(second.rows);
    ASSERT_EQ(empty.size(), 7);
    EXPECT_EQ(empty.text(6, "nom"), "nom 11");
}

} // namespace
