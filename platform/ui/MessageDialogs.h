#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's message boxes. Every form shows its messages through here, so
// that tests can read and answer them without a window manager.
enum class MessageKind { Error, Warning, Information, Confirmation, Plain };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
    // What Return answers: for a question, the answer that does nothing (No,
    // Cancel), so that a key pressed by habit never deletes, closes or loses
    // anything.
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

class MessageDialogs {
public:
    using Answerer = std::function<MessageAnswer(const MessageRequest&)>;

    // Shows a message and returns the button the user pressed.
    static MessageAnswer Show(MessageKind kind, const QString& text,
                              MessageButtons buttons = MessageButtons::Ok,
                              QWidget* parent = nullptr);

    static void Error(const QString& text, QWidget* parent = nullptr);
    static void Warning(const QString& text, QWidget* parent = nullptr);
    static void Information(const QString& text, QWidget* parent = nullptr);
    static void Plain(const QString& text, QWidget* parent = nullptr);
    // Yes/No question; true for Yes.
    static bool Confirm(const QString& text, QWidget* parent = nullptr);

    // The answer a box offering these buttons gives on Return.
    static MessageAnswer DefaultAnswer(MessageButtons buttons);

    // Replaces the real boxes (tests); an empty answerer restores them.
    static void SetAnswerer(Answerer answerer);
};
