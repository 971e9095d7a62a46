#include "platform/ui/WindowCentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The title bar and borders the window system put around the window (none
// before it is first shown).
QMargins frameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void placeInMiddle(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(std::min(window.width(), room.width()), std::min(window.height(), room.height()));
    const QSize outer = window.size().grownBy(frame);
    const int left = area.left() + (area.width() - outer.width()) / 2;
    const int top = area.top() + (area.height() - outer.height()) / 2;
    window.move(std::max(left, area.left()), std::max(top, area.top()));
}

const QString watcherName = QStringLiteral("CentreOnFirstShow");

// Places its window at the first show, then goes. The show event comes once
// the layout has set the window's size and before the window reaches the
// screen, so the window never appears elsewhere first.
class CentreOnFirstShow : public QObject {
public:
    explicit CentreOnFirstShow(QWidget* window) : QObject(window)
    {
        setObjectName(watcherName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            setObjectName(QString());
            placeInMiddle(*static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void CentreWindowWhenSized(QWidget* window)
{
    if (!window)
        return;
    if (window->isVisible()) {
        placeInMiddle(*window);
        return;
    }
    if (!window->findChild<QObject*>(watcherName, Qt::FindDirectChildrenOnly))
        new CentreOnFirstShow(window);
}
