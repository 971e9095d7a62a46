/*
 * Closes whichever window is in front the way a user would, by polling every 15 ms through
 * single-shot timers that keep firing inside nested modal loops. On each tick it picks the active
 * modal widget, or else a visible top-level window that was not open at construction, and gives it
 * a record in `m_windows`. After a short wait it acts on that window, then acts again every few
 * ticks until the window goes away or reaches the action limit. An action is one of four: pressing
 * the children listed for the window's class, answering a message box, clicking a close button, or
 * sending Escape. `finish()` keeps events flowing until nothing is in front, then stops the ticks,
 * and the counters are read from the records.
 */
#include "shell/UserLikeCloser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// The timer period, which `finish()` also uses as its wait step.
constexpr int tickMs = 15;
// Worked example: `waited` reaches 2 for the first action, and later actions happen at 6, 10, 14
// and so on. That is about 30 ms and then every 60 ms, so the 25th action comes at waited 98,
// about 1.5 s.
constexpr int ticksBeforeFirstAction = 2;
constexpr int ticksBetweenActions = 4;
constexpr int actionsBeforeGivingUp = 25;

// The name reads `QMessageBox "text"` for message boxes, whose title says little, and `Class
// "title"` for every other window.
QString nameOf(const QWidget* window)
{
    const auto* box = qobject_cast<const QMessageBox*>(window);
    return QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" \"")
           + (box ? box->text().simplified() : window->windowTitle()) + QLatin1Char('"');
}

// The button a user presses to close the window: the form's own "Fermer"
// (or "Quitter"), else the cancel button of Qt's own dialogs (file, print).
QAbstractButton* closeButtonOf(QWidget* window)
{
    // The first pass matches captions with mnemonic ampersands removed and case ignored. A button
    // whose `window()` is another top-level window, such as a child form, is skipped.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() != window || !button->isVisible() || !button->isEnabled())
            continue;
        const QString caption = button->text().remove(QLatin1Char('&')).trimmed();
        if (caption.compare(QLatin1String("Fermer"), Qt::CaseInsensitive) == 0
            || caption.compare(QLatin1String("Quitter"), Qt::CaseInsensitive) == 0)
            return button;
    }
    // The second pass takes the Cancel button of any button box when no Fermer or Quitter button
    // matched.
    for (QDialogButtonBox* buttons : window->findChildren<QDialogButtonBox*>()) {
        QAbstractButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        if (cancel && cancel->isVisible() && cancel->isEnabled())
            return cancel;
    }
    // A null result makes `act` fall back to Escape.
    return nullptr;
}

// Popups, tooltips, the desktop and splash screens are not windows a user closes, so they are
// never chosen.
bool isUserWindow(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop
           && type != Qt::SplashScreen;
}

} // namespace

// Windows visible now are put in `m_alreadyOpen` so that `windowInFront` skips them. Ticking
// starts at once, because `m_running` begins true.
UserLikeCloser::UserLikeCloser(Way way, bool declineQuestions, QMap<QString, QStringList> openFirst)
    : m_way(way), m_declineQuestions(declineQuestions), m_openFirst(std::move(openFirst))
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isUserWindow(widget))
            m_alreadyOpen.append(widget);
    QTimer::singleShot(tickMs, this, &UserLikeCloser::tick);
}

UserLikeCloser::~UserLikeCloser() = default;

bool UserLikeCloser::finish()
{
    QElapsedTimer waiting;
    waiting.start();
    // `QTest::qWait` processes events, so ticks keep acting while this loops. It stops when
    // nothing is in front, after 5000 ms, or as soon as any window is stuck.
    while (windowInFront() && waiting.elapsed() < 5000 && stuck().isEmpty())
        QTest::qWait(tickMs);
    // The pending tick still fires, but it returns without rescheduling.
    m_running = false;
    // Widgets released with `deleteLater` are destroyed here, so their `QPointer` reads null when
    // `closed()` counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !windowInFront() && stuck().isEmpty();
}

int UserLikeCloser::closed() const
{
    // A stuck window that `tick` hid also counts as closed.
    int count = 0;
    for (const Window& window : m_windows)
        count += window.widget.isNull() || !window.widget->isVisible() ? 1 : 0;
    return count;
}

int UserLikeCloser::closedByButton() const
{
    // `byButton` reflects only the last action, so a window closed by Escape after a button
    // attempt is not counted here.
    int count = 0;
    for (const Window& window : m_windows)
        count += window.byButton && (window.widget.isNull() || !window.widget->isVisible()) ? 1 : 0;
    return count;
}

QStringList UserLikeCloser::stuck() const
{
    QStringList names;
    for (const Window& window : m_windows)
        if (window.actions >= actionsBeforeGivingUp)
            names.append(window.name);
    return names;
}

QStringList UserLikeCloser::seen() const
{
    QStringList names;
    for (const Window& window : m_windows)
        names.append(window.name);
    return names;
}

void UserLikeCloser::tick()
{
    // Once `finish()` has cleared `m_running`, the chain of ticks ends here.
    if (!m_running)
        return;
    // The next turn is asked for first: an action below may start a nested
    // modal loop (a message box, a form opening another) that only returns
    // once this closer has closed what it shows.
    QTimer::singleShot(tickMs, this, &UserLikeCloser::tick);
    QWidget* front = windowInFront();
    if (!front)
        return;
    // The reference stays valid through `act` even if nested loops add records, since `m_windows`
    // only grows at its back.
    Window& window = tracked(front);
    if (window.actions >= actionsBeforeGivingUp)
        return;
    ++window.waited;
    if (window.waited < ticksBeforeFirstAction
        || (window.actions > 0 && (window.waited - ticksBeforeFirstAction) % ticksBetweenActions != 0))
        return;
    act(window);
    if (window.actions >= actionsBeforeGivingUp) {
        // Stuck: it is put away, so that the run ends and names it.
        if (auto* dialog = qobject_cast<QDialog*>(window.widget.data()))
            dialog->reject();
        if (window.widget)
            window.widget->hide();
    }
}

QWidget* UserLikeCloser::windowInFront() const
{
    // The active modal widget takes priority, because it blocks input to every other window.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isUserWindow(widget) && !m_alreadyOpen.contains(widget))
            return widget;
    return nullptr;
}

UserLikeCloser::Window& UserLikeCloser::tracked(QWidget* widget)
{
    for (Window& window : m_windows)
        if (window.widget == widget)
            return window;
    // A widget seen for the first time gets a record with zero actions and zero waits.
    m_windows.push_back({widget, nameOf(widget)});
    return m_windows.back();
}

void UserLikeCloser::act(Window& window)
{
    // The count rises before acting. This limits `openFirst` to the first action, and a nested
    // loop started below already sees the new count.
    ++window.actions;
    QWidget* widget = window.widget;
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    // The class name comes from the meta-object, so keys in `openFirst` must be exact class names.
    if (window.actions == 1 && m_openFirst.contains(className)) {
        openNested(widget, m_openFirst.value(className));
        return;
    }
    if (qobject_cast<QMessageBox*>(widget)) {
        answer(widget);
        return;
    }
    // With the Escape way, or when no close button is found, control falls through to Escape.
    if (m_way == Way::CloseButton) {
        if (QAbstractButton* button = closeButtonOf(widget)) {
            window.byButton = true;
            click(button);
            return;
        }
    }
    window.byButton = false;
    pressEscape(widget);
}

void UserLikeCloser::openNested(QWidget* window, const QStringList& children)
{
    // Pressing one child can run a nested loop that closes and destroys this window. When that
    // happens, the remaining children are skipped.
    const QPointer<QWidget> alive = window;
    for (const QString& name : children) {
        if (!alive)
            return;
        // The child is looked up recursively by object name, and a name that matches nothing is
        // ignored.
        QWidget* child = window->findChild<QWidget*>(name);
        if (auto* list = qobject_cast<QAbstractItemView*>(child)) {
            const QModelIndex first = list->model() ? list->model()->index(0, 0) : QModelIndex();
            const QPoint at = list->visualRect(first).center();
            // `QTest::mouseClick` on a `QWindow` takes window coordinates, so the point on the
            // first row is mapped from the viewport to the window.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              list->viewport()->mapTo(window, at));
        } else if (child) {
            click(child);
        }
    }
}

void UserLikeCloser::answer(QWidget* widget)
{
    auto* box = static_cast<QMessageBox*>(widget);
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    QAbstractButton* no = box->button(QMessageBox::No);
    // With both Yes and No present, the choice is No when questions are declined and Yes
    // otherwise. Otherwise the escape button is used, then the first button, and Escape only if
    // the box has no button at all.
    QAbstractButton* chosen = yes && no ? (m_declineQuestions ? no : yes) : box->escapeButton();
    if (!chosen && !box->buttons().isEmpty())
        chosen = box->buttons().first();
    if (chosen)
        click(chosen);
    else
        pressEscape(box);
}

void UserLikeCloser::pressEscape(QWidget* window)
{
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
}

void UserLikeCloser::click(QWidget* button)
{
    // The button's own top-level window receives the click, which may differ from the window being
    // acted on.
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(window, button->rect().center()));
}
