#include "platform/sql/ServerErrorText.h"
#include "platform/ui/MessageDialogs.h"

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

} // namespace
