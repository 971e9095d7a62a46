#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>

// Closes the program's windows as a user does, from inside their own modal
// loops: whichever window is in front (a modal form, a message box, or a
// window left open beside the main one) gets a real Escape key or a real
// click on its close button, through the platform's input path. Message
// boxes are answered by a click on one of their buttons: Yes to a question,
// unless questions are to be declined (No), else their only button.
// Before closing a window of a class listed in `openFirst`, it presses the
// listed children, each opening a window of its own that is closed the same
// way: a button by a click, a list by a click on its first row.
class UserLikeCloser : public QObject {
public:
    enum class Way { Escape, CloseButton };

    // The windows already open now (the main window) are left alone.
    UserLikeCloser(Way way, bool declineQuestions, QMap<QString, QStringList> openFirst = {});
    ~UserLikeCloser() override;

    // Closes the windows left open once the command has returned, waiting a
    // while for them; false when some stayed open.
    bool finish();

    int shown() const { return int(m_windows.size()); }
    int closed() const;
    int closedByButton() const;
    // The windows (class and title) that would not close.
    QStringList stuck() const;
    // Every window seen, in order: class and title.
    QStringList seen() const;

private:
    struct Window {
        QPointer<QWidget> widget;
        QString name;
        int actions = 0;
        int waited = 0;
        bool byButton = false;
        bool closed = false;
    };

    void tick();
    QWidget* windowInFront() const;
    Window& tracked(QWidget* widget);
    void act(Window& window);
    void openNested(QWidget* window, const QStringList& children);
    void answer(QWidget* box);
    void pressEscape(QWidget* window);
    void click(QWidget* button);

    Way m_way;
    bool m_declineQuestions;
    QMap<QString, QStringList> m_openFirst;
    bool m_running = true;
    QList<QPointer<QWidget>> m_alreadyOpen;
    // A deque: a nested loop adds windows while an outer one is being acted on.
    std::deque<Window> m_windows;
};
