#include "platform/ui/TypedDateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Typed {
    QDate date;
    bool holdsDate = true;
    QString text;
};

// Shows the field on `start` in a window of its own, with the focus.
void showOn(TypedDateEdit& field, const QDate& start)
{
    field.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    field.setMinimumDate(QDate(1900, 1, 1));
    field.setDate(start);
    field.show();
    field.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&field));
    field.setFocus(Qt::TabFocusReason);
}

// Types into a field showing `start`, then leaves it: what it holds and shows.
Typed typedInto(const QDate& start, const QString& typed)
{
    TypedDateEdit field;
    showOn(field, start);
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Tab);
    return {field.date(), field.HoldsDate(), field.text()};
}

// Qt's own field kept the day it showed: "05/03/2014" gave 03/03/2014 or 01/03/2014.
TEST(TypedDateEditTest, ATypedDateIsKeptAsTypedDayMonthYear)
{
    const QDate march5(2014, 3, 5);
    for (const QDate& start : {QDate(2000, 1, 1), QDate(2026, 12, 13), QDate(2000, 2, 29)}) {
        for (const QString typed : {"05/03/2014", "5/3/2014", "05032014"}) {
            const Typed field = typedInto(start, typed);
            EXPECT_EQ(field.date, march5) << start.toString().toStdString() << " " << typed.toStdString();
            EXPECT_TRUE(field.holdsDate);
            EXPECT_EQ(field.text, "05/03/2014");
        }
        EXPECT_EQ(typedInto(start, "31/12/2013").date, QDate(2013, 12, 31));
    }
}

// The field used to show its previous date again, and the form saved that
// one: text that is no date now stays as typed, marked, and holds no date
// until a date is set, even the one shown before.
TEST(TypedDateEditTest, TextThatIsNoDateIsKeptMarkedAndHoldsNoDate)
{
    const QDate start(2010, 6, 15);
    for (const QString typed : {"31/02/2014", "01/13/2014", "00/00/0000", "01/01/1850", "05/03", "05/03/20144", "\b"}) {
        const QString shown = typed == "\b" ? QString() : typed; // the whole text erased
        SCOPED_TRACE(typed.toStdString());
        TypedDateEdit field;
        showOn(field, start);
        QTest::keyClicks(&field, typed);
        QTest::keyClick(&field, Qt::Key_Tab);
        EXPECT_FALSE(field.HoldsDate());
        EXPECT_EQ(field.text(), shown);
        EXPECT_FALSE(field.toolTip().isEmpty());
        const QString refusal = TypedDateEdit::Refusal(&field, QStringLiteral("Date de naissance"));
        EXPECT_TRUE(refusal.startsWith("Opération annulée. Le champ « Date de naissance » ")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(shown));

        // Focus coming back and leaving again changes nothing.
        field.setFocus(Qt::TabFocusReason);
        field.clearFocus();
        EXPECT_FALSE(field.HoldsDate());
        EXPECT_EQ(field.text(), shown);

        field.setDate(start);
        EXPECT_TRUE(field.HoldsDate());
        EXPECT_EQ(field.text(), "15/06/2010");
        EXPECT_TRUE(field.toolTip().isEmpty());
        EXPECT_TRUE(TypedDateEdit::Refusal(&field, QStringLiteral("Date de naissance")).isEmpty());
    }
}

// A click (or a double click) left the caret inside the shown date, and the
// date typed there was mixed with it: "115/01/20274/12/202".
TEST(TypedDateEditTest, ADateTypedInFullAfterAClickIsTakenWhereverTheCaretStood)
{
    TypedDateEdit field;
    field.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    field.resize(160, 30);
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    auto* edit = field.findChild<QLineEdit*>();
    const QDate typed(2027, 1, 15);
    for (const bool doubleClick : {false, true}) {
        for (const int caret : {1, 4, 9}) {
            SCOPED_TRACE(caret);
            field.setDate(QDate(2026, 12, 14));
            field.clearFocus();
            // Just after the caret's character, inside its word.
            const QPoint at(4 + edit->fontMetrics().horizontalAdvance(edit->text().left(caret)), edit->height() / 2);
            QTest::mouseClick(edit, Qt::LeftButton, {}, at);
            edit->setCursorPosition(caret);
            if (doubleClick)
                QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
            QTest::keyClicks(&field, "15/01/2027");
            EXPECT_EQ(field.date(), typed);
            EXPECT_EQ(field.text(), "15/01/2027");
            QTest::keyClick(&field, Qt::Key_Tab);
            EXPECT_TRUE(field.HoldsDate());
            EXPECT_EQ(field.date(), typed);
        }
    }
}

TEST(TypedDateEditTest, BackspaceErasesWhatWasTyped)
{
    EXPECT_EQ(typedInto(QDate(2010, 6, 15), "06\b5/03/2014").date, QDate(2014, 3, 5));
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
