/*
 * Checks that parsing SQL with :name placeholders gives SQL with one ? per name and the names in
 * order. Text inside quotes, backticks, comments, :: casts and := assignments is left as written.
 */
#include "platform/sql/NamedPlaceholders.h"

#include <gtest/gtest.h>

TEST(NamedPlaceholdersTest, NamesBecomeQuestionMarksOutsideQuotesAndComments)
{
    const struct {
        const char* sql;
        const char* positional;
        // Names in the order they appear, a repeated name listed each time, so that values can be
        // bound by position.
        QStringList names;
    } cases[] = {
        {"UPDATE t SET a = :a, b = :b WHERE a = :a", "UPDATE t SET a = ?, b = ? WHERE a = ?", {"a", "b", "a"}},
        {"SELECT ':x', \":y\", `:z` FROM t WHERE h = '08:30' AND c = :c_2",
         "SELECT ':x', \":y\", `:z` FROM t WHERE h = '08:30' AND c = ?", {"c_2"}},
        {"SELECT 'l\\'a :b' AS s, x::int, @v := 1, :é", "SELECT 'l\\'a :b' AS s, x::int, @v := 1, ?", {"é"}},
        {"SELECT 1 -- :nom\n, /* :autre */ :vrai # :fin", "SELECT 1 -- :nom\n, /* :autre */ ? # :fin", {"vrai"}},
        {"SELECT ? FROM t", "SELECT ? FROM t", {}},
    };
    for (const auto& c : cases) {
        const NamedPlaceholders parsed = NamedPlaceholders::Parse(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.positionalSql, QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}
