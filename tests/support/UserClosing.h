#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// The ways a user closes a shown form over typed work, each as the window
// system delivers it.
namespace UserClosing {

inline void PressEscape(QWidget& form)
{
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
}

// The window's close button: the window system's request arrives as a
// spontaneous close event (a close asked by the program is not one).
inline void PressCloseButton(QWidget& form)
{
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    // Delivered as is: sendEvent would mark it as the program's own.
    QCoreApplication::instance()->notify(&form, &request);
}

struct Way {
    const char* name;
    std::function<void(QWidget&)> close;
};

// Escape, the close button and the form's own button (clicked), in turn.
inline std::vector<Way> Ways(QWidget* ownButton)
{
    return {{"Escape", PressEscape},
            {"close button", PressCloseButton},
            {"Fermer", [ownButton](QWidget&) { QTest::mouseClick(ownButton, Qt::LeftButton); }}};
}

// How the user answers the question: "Non", or Return, which gives the
// question's default button.
struct Answer {
    const char* name;
    std::function<MessageAnswer(const MessageRequest&)> give;
};

inline std::vector<Answer> AnswersKeepingWork()
{
    return {{"Non", [](const MessageRequest&) { return MessageAnswer::No; }},
            {"Return", [](const MessageRequest& request) { return request.defaultAnswer; }}};
}

// Closes the form each way and answers the question each way that keeps the
// work; check sees, after each, how it was closed and the questions asked.
inline void CloseEveryWayAnsweringToKeep(QWidget& form, QWidget* ownButton,
                                         const std::function<void(const std::string& how,
                                                                  const QStringList& asked)>& check)
{
    for (const Way& way : Ways(ownButton)) {
        for (const Answer& answer : AnswersKeepingWork()) {
            QStringList asked;
            MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
                asked.append(request.text);
                return answer.give(request);
            });
            way.close(form);
            check(std::string(way.name) + ", " + answer.name, asked);
        }
    }
}

} // namespace UserClosing
