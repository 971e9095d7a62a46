/*
 * Checks that only an exact year code is turned into a database name: stray blanks or newlines, a
 * short year, another separator or a backquote make IsSchoolYearCode false and YearDatabaseName
 * throw AppError.
 */
#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"

#include <gtest/gtest.h>

namespace {

// Only a well-formed code ever becomes a database name.
TEST(SchoolYearTest, OnlyAWholeYearCodeNamesADatabase)
{
    EXPECT_EQ(YearDatabaseName("2011/2012"), "bd_2011_2012");
    for (const QString& code : {QString("2011/2012\n"), QString("2011/2012 "), QString("\n2011/2012"),
                                QString("2011/201"), QString("2011-2012"), QString("2011/2012`x")}) {
        EXPECT_FALSE(IsSchoolYearCode(code)) << code.toStdString();
        EXPECT_THROW(YearDatabaseName(code), AppError);
    }
}

} // namespace
