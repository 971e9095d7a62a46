#include "platform/ui/WorkProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>

namespace {

WorkProgress::Observer& observer()
{
    static WorkProgress::Observer instance;
    return instance;
}

} // namespace

WorkProgress::WorkProgress(const QString& label, int total, QWidget* parent)
    : m_label(label),
      m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("Annuler"), 0, qMax(total, 1), parent))
{
    m_dialog->setObjectName(QStringLiteral("WorkProgress"));
    m_dialog->setWindowTitle(QCoreApplication::applicationName());
    m_dialog->setWindowModality(Qt::WindowModal);
    // Shown at once: the user sees the work has begun even when it is short.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_dialog->show();
    // Shown while the hourglass is up (a save that shows its progress): its
    // "Annuler" is there to be clicked, so it shows the arrow, and the
    // hourglass only while the server works.
    m_arrow = QGuiApplication::overrideCursor() != nullptr;
    if (m_arrow)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

WorkProgress::~WorkProgress()
{
    if (m_arrow)
        QGuiApplication::restoreOverrideCursor();
}

bool WorkProgress::step(int done)
{
    if (m_cancelled)
        return false;
    m_dialog->setValue(qMin(done, m_dialog->maximum()));
    QCoreApplication::processEvents();
    if (observer() && !observer()(m_label, done, m_dialog->maximum()))
        m_dialog->cancel();
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

bool WorkProgress::cancelled() const
{
    return m_cancelled;
}

std::function<bool(int, int)> WorkProgress::callback()
{
    return [this](int done, int total) {
        if (total != m_dialog->maximum() && total > 0)
            m_dialog->setMaximum(total);
        return step(done);
    };
}

void WorkProgress::SetObserver(Observer observer_)
{
    observer() = std::move(observer_);
}
