#include "platform/ui/MessageDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Presses Return on the box the layer shows, once it is up, and notes what
// the box offered as its default.
struct ReturnPresser {
    QString defaultCaption;

    void pressWhenShown()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                pressWhenShown();
                return;
            }
            if (box->defaultButton())
                defaultCaption = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
};

// Every question of the program goes ahead with something on Yes or OK
// (deleting, closing over typed work, saving): a user who presses Return out
// of habit gets the answer that does nothing.
TEST(MessageDialogsTest, ReturnAtAQuestionGivesTheAnswerThatDoesNothing)
{
    const struct {
        const char* name;
        MessageButtons buttons;
        MessageAnswer onReturn;
        const char* caption;
    } cases[] = {
        {"yes or no", MessageButtons::YesNo, MessageAnswer::No, "Non"},
        {"ok or cancel", MessageButtons::OkCancel, MessageAnswer::Cancel, "Annuler"},
        {"a plain message", MessageButtons::Ok, MessageAnswer::Ok, "OK"},
    };
    QWidget parent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnPresser presser;
        presser.pressWhenShown();
        EXPECT_EQ(MessageDialogs::Show(MessageKind::Confirmation, QStringLiteral("Voulez-vous continuer ?"),
                                       c.buttons, &parent),
                  c.onReturn);
        EXPECT_EQ(presser.defaultCaption, QString::fromUtf8(c.caption));
        EXPECT_EQ(MessageDialogs::DefaultAnswer(c.buttons), c.onReturn);
    }

    ReturnPresser presser;
    presser.pressWhenShown();
    EXPECT_FALSE(MessageDialogs::Confirm(QStringLiteral("Confirmez-vous cette suppression?"), &parent));
}

// Tests answering in place of the boxes see the same default, so that they
// can stand for a user pressing Return.
TEST(MessageDialogsTest, AnAnswererIsToldWhatReturnWouldAnswer)
{
    QList<MessageRequest> asked;
    MessageDialogs::SetAnswerer([&asked](const MessageRequest& request) {
        asked.append(request);
        return request.defaultAnswer;
    });
    EXPECT_FALSE(MessageDialogs::Confirm(QStringLiteral("Voulez-vous vraiment supprimer cette charge?")));
    MessageDialogs::Information(QStringLiteral("Opération effectuée."));
    MessageDialogs::SetAnswerer({});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(asked[1].defaultAnswer, MessageAnswer::Ok);
}

} // namespace
