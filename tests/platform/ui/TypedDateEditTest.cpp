#include "platform/ui/TypedDateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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
    field.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&field));
    field.setFocus();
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

// Qt's field kept the focus for its day, month and year on Tab, and its first
// typed key wiped the whole text wherever the caret stood.
TEST(TypedDateEditTest, TabLeavesTheFieldAndTypingEditsTheTextAtTheCaret)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    TypedDateEdit* fields[2] = {new TypedDateEdit(&window), new TypedDateEdit(&window)};
    for (TypedDateEdit* field : fields) {
        field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        field->setDate(QDate(2026, 12, 14));
        layout->addWidget(field);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    fields[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fields[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fields[1]);
    QTest::keyClick(fields[1], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), fields[0]);

    // Clicked after the text: the last digit of the year is replaced, not the text.
    auto* edit = fields[1]->findChild<QLineEdit*>();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QTest::keyClick(fields[1], Qt::Key_Backspace);
    QTest::keyClicks(fields[1], "5");
    EXPECT_EQ(fields[1]->date(), QDate(2025, 12, 14));
    // In the middle, a letter is dropped and the date is taken on leaving.
    QTest::keyClick(fields[1], Qt::Key_Home);
    QTest::keyClick(fields[1], Qt::Key_Delete);
    QTest::keyClicks(fields[1], "x2");
    EXPECT_EQ(fields[1]->text(), "24/12/2025");
    EXPECT_EQ(fields[1]->date(), QDate(2025, 12, 14));
    QTest::keyClick(fields[1], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fields[0]);
    EXPECT_EQ(fields[1]->date(), QDate(2025, 12, 24));
}

} // namespace
