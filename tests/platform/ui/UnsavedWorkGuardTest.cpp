#include "platform/ui/MessageDialogs.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// A form holding an amount and a list of lines, shown as its openers show it.
class UnsavedWorkGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            questions.append(request.text);
            EXPECT_EQ(request.kind, MessageKind::Confirmation);
            EXPECT_EQ(request.buttons, MessageButtons::YesNo);
            return answer;
        });
        amount = new QLineEdit(&form);
        lines = new QTableWidget(0, 2, &form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(amount);
        layout->addWidget(lines);
        amount->setText(QStringLiteral("0,00"));  // filled before it is shown
        guard = new UnsavedWorkGuard(&form, UnsavedWorkGuard::OfWidgets({amount, lines}));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        amount->setFocus();
    }

    void TearDown() override { MessageDialogs::SetAnswerer({}); }

    void pressEscape() { QTest::keyClick(form.windowHandle(), Qt::Key_Escape); }
    // The window's close button: the window system's request arrives as a
    // spontaneous close event (a close asked by the program is not one).
    void pressCloseButton()
    {
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        // Delivered as is: sendEvent would mark it as the program's own.
        QCoreApplication::instance()->notify(&form, &request);
    }

    void addLine(const QString& text)
    {
        lines->insertRow(lines->rowCount());
        lines->setItem(lines->rowCount() - 1, 1, new QTableWidgetItem(text));
    }

    QDialog form;
    QLineEdit* amount = nullptr;
    QTableWidget* lines = nullptr;
    UnsavedWorkGuard* guard = nullptr;
    QStringList questions;
    MessageAnswer answer = MessageAnswer::No;
};

TEST_F(UnsavedWorkGuardTest, AnUntouchedFormClosesAtOnce)
{
    pressEscape();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    form.show();
    pressCloseButton();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(UnsavedWorkGuardTest, TypedWorkIsKeptUnlessTheUserAgreesToLoseIt)
{
    struct Case {
        const char* name;
        std::function<void()> type;
        std::function<void()> close;
    };
    const auto escape = [this] { pressEscape(); };
    const auto closeButton = [this] { pressCloseButton(); };
    const auto line = [this] { addLine("Craie"); };
    const Case cases[] = {
        {"amount, Escape", [this] { amount->setText("15 000"); }, escape},
        {"line, Escape", line, escape},
        {"line, close button", line, closeButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.show();
        guard->MarkSaved();
        questions.clear();
        c.type();
        const QStringList typed = UnsavedWorkGuard::OfWidgets({amount, lines})();

        answer = MessageAnswer::No;
        c.close();
        EXPECT_EQ(questions, QStringList{UnsavedWorkGuard::Question});
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(UnsavedWorkGuard::OfWidgets({amount, lines})(), typed);

        answer = MessageAnswer::Yes;
        c.close();
        EXPECT_EQ(questions.size(), 2);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(UnsavedWorkGuardTest, NothingIsAskedOnceSavedNorWhenTheProgramClosesTheForm)
{
    amount->setText("15 000");
    guard->MarkSaved();  // saved: the form counts as untouched again
    EXPECT_FALSE(guard->HasUnsavedWork());
    pressEscape();
    EXPECT_FALSE(form.isVisible());

    form.show();
    addLine("Craie");
    EXPECT_TRUE(guard->HasUnsavedWork());
    form.close();  // the form's own button, or the program after its save
    EXPECT_FALSE(form.isVisible());
    form.show();
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(questions.isEmpty());
}

// A form that names no work of its own is guarded over the texts typed in
// it when it is shown: a search or a password typed there is no work.
TEST(UnsavedWorkGuardWatchTest, TheTextsTypedInAFormAreItsWorkButNotASearchNorAPassword)
{
    QStringList questions;
    MessageDialogs::SetAnswerer([&questions](const MessageRequest& request) {
        questions.append(request.text);
        return MessageAnswer::No;
    });
    QDialog form;
    auto* name = new QLineEdit(&form);
    auto* search = new QLineEdit(&form);
    auto* password = new QLineEdit(&form);
    auto* shown = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    for (QLineEdit* edit : {name, search, password, shown})
        layout->addWidget(edit);
    UnsavedWorkGuard::NotWork(search);
    password->setEchoMode(QLineEdit::Password);
    shown->setReadOnly(true);
    name->setText(QStringLiteral("Salle 1"));  // filled before it is shown
    UnsavedWorkGuard::Watch(&form);
    UnsavedWorkGuard::Watch(&form);  // once is enough: a second watch changes nothing
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(UnsavedWorkGuard::TypedFields(&form), QList<QWidget*>{name});

    const struct {
        const char* name;
        QLineEdit* edit;
        bool asked;
    } cases[] = {{"search", search, false}, {"password", password, false}, {"name", name, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        c.edit->setText(c.edit->text() + QStringLiteral("7"));
        EXPECT_EQ(UnsavedWorkGuard::UserAgreesToClose(&form), !c.asked);
        EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
    }
    MessageDialogs::SetAnswerer({});
}

} // namespace
