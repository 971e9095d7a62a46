#include "platform/sql/SqlRunner.h"
#include "support/DatabaseTest.h"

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

} // namespace
