/*
 * Checks the journal query builder with and without a database. OrderBy turns a grid column and a
 * direction into a complete ORDER BY clause. Build turns a Filter into SQL text plus named bound
 * values. List runs that statement on the year database. The first two tests compare strings only.
 * The fixture test inserts rows through year() and reads them back through List.
 */
#include "shell/admin/JournalQuery.h"
#include "support/DatabaseTest.h"

namespace {

// Each column brings its own tie-breakers. Any column outside the grid's falls back to the same
// clause as numero DESC: date DESC, heure DESC. A direction other than ASC or DESC becomes ASC,
// and a lower-case "desc" is still read as DESC.
TEST(JournalQueryOrder, FollowsTheSortColumnThenItsFixedKeys)
{
    struct Case {
        QString trich;
        QString trisens;
        QString orderBy;
    };
    const QList<Case> cases = {
        {"utilisateur", "ASC", " ORDER BY utilisateur ASC, date ASC, heure ASC, numero ASC"},
        {"date", "DESC", " ORDER BY date DESC, heure ASC, utilisateur ASC, numero ASC"},
        {"heure", "DESC", " ORDER BY heure DESC, date ASC, utilisateur ASC, numero ASC"},
        {"poste", "ASC", " ORDER BY poste ASC, date ASC, utilisateur ASC, numero ASC"},
        {"domaine", "ASC", " ORDER BY domaine ASC, date ASC, utilisateur ASC, numero ASC"},
        {"operation", "DESC", " ORDER BY operation DESC, date ASC, utilisateur ASC, numero ASC"},
        {"numero", "DESC", " ORDER BY date DESC, heure DESC, utilisateur ASC, numero DESC"},
        // Nothing but a grid column and a direction ever reaches the text.
        {"libelle; DROP TABLE journal", "ASC", " ORDER BY date DESC, heure DESC, utilisateur ASC, numero DESC"},
        {"date", "DESC; DROP TABLE journal", " ORDER BY date ASC, heure ASC, utilisateur ASC, numero ASC"},
        {"date", "desc", " ORDER BY date DESC, heure ASC, utilisateur ASC, numero ASC"},
    };
    // The column name is streamed so that a failing case can be identified in the output.
    for (const Case& c : cases)
        EXPECT_EQ(JournalQuery::OrderBy(c.trich, c.trisens), c.orderBy) << c.trich.toStdString();
}

TEST(JournalQueryStatement, BindsEveryFilterValue)
{
    JournalQuery::Filter filter;
    // The expected bound value is trimmed and lower-cased, and its quotes stay inside the bound
    // value rather than in the SQL text.
    filter.utilisateur = " Admin' OR '1'='1 ";
    filter.operation = "Ajout";
    filter.domaine = "Gestion des eleves";
    filter.debut = {2011, 9, 1};
    filter.fin = {2012, 6, 30};
    filter.filtreHeure = true;
    // Only hours and minutes are bound: 8:30:45 becomes 8:30, and 23:59:59.999 becomes 23:59.
    filter.hdebut = {8, 30, 45};
    filter.hfin = {23, 59, 59, 999};
    filter.contenant = " 50%_\\X ";
    const JournalQuery::Statement statement = JournalQuery::Build(filter);
    EXPECT_EQ(statement.sql,
              "SELECT numero, poste, utilisateur, date, heure, ADDTIME(`date`, `heure`) AS date_heure, operation, "
              "domaine, libelle FROM journal WHERE LOWER(utilisateur) = :utilisateur AND LOWER(operation) = "
              ":operation AND LOWER(domaine) = :domaine AND (date BETWEEN :debut AND :fin) AND (heure BETWEEN "
              ":hdebut AND :hfin) AND (LOWER(libelle) LIKE :contenant_min OR libelle LIKE :contenant) ORDER BY date "
              "DESC, heure DESC, utilisateur ASC, numero DESC");
    const QVariantMap expected = {
        {"utilisateur", "admin' or '1'='1"}, {"operation", "ajout"},
        {"domaine", "gestion des eleves"},   {"debut", QDate(2011, 9, 1)},
        {"fin", QDate(2012, 6, 30)},         {"hdebut", QTime(8, 30)},
        {"hfin", QTime(23, 59)},             {"contenant_min", "%50\\%\\_\\\\x%"},
        {"contenant", "%50\\%\\_\\\\X%"},
    };
    EXPECT_EQ(statement.values, expected);

    // Without the optional filters only the dates are bound.
    JournalQuery::Filter dates;
    dates.debut = dates.fin = {2011, 9, 1};
    const JournalQuery::Statement plain = JournalQuery::Build(dates);
    // QVariantMap keys come out sorted, so debut precedes fin.
    EXPECT_EQ(plain.values.keys(), QStringList({"debut", "fin"}));
    EXPECT_FALSE(plain.sql.contains("LIKE"));
}

class JournalQueryTest : public DatabaseTest {};

TEST_F(JournalQueryTest, TextIsFoundAsTypedBackslashesIncluded)
{
    // Without escaping, the backslash in the search would act as LIKE's escape character and
    // "C:temp" would match too. Only the label with real backslashes must be found.
    for (const char* label : {"Export vers C:\\temp\\liste", "Export vers C:temp", "Sans rapport"})
        year("INSERT INTO journal (utilisateur, libelle, operation, domaine, date, heure) "
             "VALUES ('admin', ?, 'Ajout', 'Gestion des eleves', '2011-10-01', '10:00')",
             {QString::fromUtf8(label)});
    JournalQuery::Filter filter;
    filter.debut = filter.fin = {2011, 10, 1};
    filter.contenant = "C:\\TEMP";
    const SqlResult rows = JournalQuery::List(filter);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "libelle"), "Export vers C:\\temp\\liste");
    // date_heure is ADDTIME(date, heure), so 2011-10-01 and 10:00 read back as one datetime.
    EXPECT_EQ(rows.value(0, "date_heure").toDateTime(), QDateTime(QDate(2011, 10, 1), QTime(10, 0)));
}

} // namespace
