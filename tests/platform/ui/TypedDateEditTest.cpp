#include "platform/ui/TypedDateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types into a field showing `start`, then leaves it: the date it keeps.
QDate typedInto(const QDate& start, const QString& typed)
{
    TypedDateEdit field;
    field.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    field.setMinimumDate(QDate(1900, 1, 1));
    field.setDate(start);
    field.show();
    field.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_EQ(field.text(), field.date().toString(QStringLiteral("dd/MM/yyyy")));
    return field.date();
}

// Qt's own field kept the day it showed: "05/03/2014" gave 03/03/2014 or 01/03/2014.
TEST(TypedDateEditTest, ATypedDateIsKeptAsTypedDayMonthYear)
{
    const QDate march5(2014, 3, 5);
    for (const QDate& start : {QDate(2000, 1, 1), QDate(2026, 12, 13), QDate(2000, 2, 29)}) {
        EXPECT_EQ(typedInto(start, "05/03/2014"), march5) << start.toString().toStdString();
        EXPECT_EQ(typedInto(start, "5/3/2014"), march5);
        EXPECT_EQ(typedInto(start, "05032014"), march5);
        EXPECT_EQ(typedInto(start, "31/12/2013"), QDate(2013, 12, 31));
        EXPECT_EQ(typedInto(start, "05/03/20144"), march5); // complete at 2014; the extra digit starts anew
    }
}

TEST(TypedDateEditTest, ADateThatDoesNotExistOrIsOutOfRangeIsNotTaken)
{
    const QDate start(2010, 6, 15);
    EXPECT_EQ(typedInto(start, "31/02/2014"), start);
    EXPECT_EQ(typedInto(start, "01/13/2014"), start);
    EXPECT_EQ(typedInto(start, "01/01/1850"), start);
    EXPECT_EQ(typedInto(start, "05/03"), start); // left incomplete
}

TEST(TypedDateEditTest, BackspaceErasesWhatWasTyped)
{
    EXPECT_EQ(typedInto(QDate(2010, 6, 15), "06\b5/03/2014"), QDate(2014, 3, 5));
}

} // namespace
