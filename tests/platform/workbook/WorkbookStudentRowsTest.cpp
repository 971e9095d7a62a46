#include "platform/workbook/WorkbookReader.h"

#include <gtest/gtest.h>

namespace {

WorkbookReader openFixture(const char* name)
{
    return WorkbookReader::Open(QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/workbooks/") + QString::fromLatin1(name));
}

// The student import reads the same list from either file format: the older
// binary workbook (no matricule column) must give, cell for cell, the texts of
// the newer one shifted by one column, including numbers without ".0", date
// cells as dd/mm/yyyy, dates typed as text, and "" for every empty cell and
// for the columns past the layout.
TEST(WorkbookStudentRows, BothFormatsGiveTheSameCellTexts)
{
    const WorkbookReader withMatricule = openFixture("students-with-matricule.xlsx");
    const WorkbookReader withoutMatricule = openFixture("students-without-matricule.xls");
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 13; ++column) {
            EXPECT_EQ(withoutMatricule.cellText(0, row, column), withMatricule.cellText(0, row, column + 1))
                << "row " << row << " column " << column;
        }
    }
    // Row 2 carries the texts the import tests letter by letter.
    EXPECT_EQ(withoutMatricule.cellText(0, 2, 3), "m");
    EXPECT_EQ(withoutMatricule.cellText(0, 2, 6), "o");
    EXPECT_EQ(withoutMatricule.cellText(0, 2, 7), "699 00 11 22");
    EXPECT_EQ(withoutMatricule.cellText(0, 2, 9), "");
    EXPECT_EQ(withoutMatricule.cellText(0, 1, 7), "677123456");
    EXPECT_EQ(withoutMatricule.cellText(0, 1, 4), "05/03/2008");
}

} // namespace
