#include "platform/sql/ServerErrorText.h"
#include "platform/ui/MessageDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString shown(const QString& text)
{
    QString seen;
    MessageDialogs::SetAnswerer([&seen](const MessageRequest& request) {
        seen = request.text;
        return MessageAnswer::Ok;
    });
    MessageDialogs::Error(text);
    MessageDialogs::SetAnswerer({});
    return seen;
}

// The forms head a failed save's message with words of their own, most
// saying "Opération annulée". When the failure says the server may have kept
// the work, that claim is dropped wherever it stands, the rest kept; when the
// server rolled it back, the message stands as written.
TEST(MessageDialogsTest, AMessageOfWorkThatMayBeRecordedNeverSaysItWasCancelled)
{
    const struct {
        QString heading;
        QString told;  // the heading as it is shown before a work maybe recorded
    } headings[] = {
        {"Une erreur est survenue. Opération annulée.\r\n", "Une erreur est survenue.\r\n"},
        {"Une erreur est survenue. Opération annulée.\r", "Une erreur est survenue.\r"},
        {"Opération annulée, Une erreur est survenue :\r\n", "Une erreur est survenue :\r\n"},
        {"Opération annulée, une erreur s'est produite\r\n", "Une erreur s'est produite\r\n"},
        {"Opération annulée. Une erreur s'est produite ", "Une erreur s'est produite "},
    };
    const QString server = QStringLiteral("\r\nLost connection to server during query");
    const QString maybeRecorded[] = {
        ServerErrorText::ConnectionLostWhileCommitting() + server,
        ServerErrorText::Silent("serveur:3306") + " " + ServerErrorText::ConnectionLostWhileCommitting(),
        ServerErrorText::ReplyLost() + server,
    };
    for (const auto& h : headings) {
        SCOPED_TRACE(h.heading.toStdString());
        for (const QString& cause : maybeRecorded)
            EXPECT_EQ(shown(h.heading + cause), h.told + cause);
        const QString rolledBack = h.heading + ServerErrorText::ConnectionLost() + server;
        EXPECT_EQ(shown(rolledBack), rolledBack);
    }
}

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
