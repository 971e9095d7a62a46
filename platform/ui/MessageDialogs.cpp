#include "platform/ui/MessageDialogs.h"

#include "platform/sql/ServerErrorText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

MessageDialogs::Answerer& answerer()
{
    static MessageDialogs::Answerer current;
    return current;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Erreur");
    case MessageKind::Warning: return QStringLiteral("Avertissement");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirmation");
    case MessageKind::Plain: return QApplication::applicationName();
    }
    return {};
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Ok: return QMessageBox::Ok;
    }
    return QMessageBox::Ok;
}

MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

// The messages break their lines as the school's former workstations did,
// with "\r\n" or a lone "\r"; a label here shows a lone "\r" as a blank, so
// the sentences it separates would run on one line.
QString onScreen(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

MessageAnswer MessageDialogs::Show(MessageKind kind, const QString& shown, MessageButtons buttons,
                                   QWidget* parent)
{
    // Every form heads a failed save's message with its own words, most with
    // "Opération annulée": not what happened when the server may have kept
    // the work. Said once here, for every form.
    const QString text = ServerErrorText::WithoutCancellationClaim(shown);
    const MessageAnswer safe = DefaultAnswer(buttons);
    if (answerer())
        return answerer()({kind, text, buttons, safe});
    QMessageBox box(iconOf(kind), titleOf(kind), onScreen(text), buttonsOf(buttons), parent);
    // Every question's Yes or OK goes ahead with something (a deletion, a
    // close that drops typed work, a save over what is stored): Return must
    // not be that answer.
    box.setDefaultButton(buttonOf(safe));
    const std::pair<QMessageBox::StandardButton, QString> frenchTexts[] = {
        {QMessageBox::Yes, QStringLiteral("Oui")},
        {QMessageBox::No, QStringLiteral("Non")},
        {QMessageBox::Cancel, QStringLiteral("Annuler")},
    };
    for (const auto& [button, caption] : frenchTexts) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(caption);
    }
    // A box shown while the hourglass is up (a refusal a save tells on its
    // way) shows the arrow: the user is to read it and click, not wait.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return answerOf(answer);
}

void MessageDialogs::Error(const QString& text, QWidget* parent)
{
    Show(MessageKind::Error, text, MessageButtons::Ok, parent);
}

void MessageDialogs::Warning(const QString& text, QWidget* parent)
{
    Show(MessageKind::Warning, text, MessageButtons::Ok, parent);
}

void MessageDialogs::Information(const QString& text, QWidget* parent)
{
    Show(MessageKind::Information, text, MessageButtons::Ok, parent);
}

void MessageDialogs::Plain(const QString& text, QWidget* parent)
{
    Show(MessageKind::Plain, text, MessageButtons::Ok, parent);
}

bool MessageDialogs::Confirm(const QString& text, QWidget* parent)
{
    return Show(MessageKind::Confirmation, text, MessageButtons::YesNo, parent) == MessageAnswer::Yes;
}

MessageAnswer MessageDialogs::DefaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Ok;
}

void MessageDialogs::SetAnswerer(Answerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}
