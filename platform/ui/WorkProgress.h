#pragma once

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress of a long piece of work, shown in a modal dialog with a
// "Annuler" button. The work reports each step; once the user has cancelled,
// step() returns false and the work undoes what it had begun.
//   WorkProgress progress(QStringLiteral("Importation..."), rows.size(), this);
//   for (...) if (!progress.step(done)) return; // cancelled
// Tests watch the steps through SetObserver and may cancel from there.
class WorkProgress {
public:
    // Sees each step (label, done, total); returning false cancels the work.
    using Observer = std::function<bool(const QString& label, int done, int total)>;

    WorkProgress(const QString& label, int total, QWidget* parent = nullptr);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Shows done steps of the total and lets the window answer the user;
    // false once the work is cancelled.
    bool step(int done);
    bool cancelled() const;
    // A step function for the work routines that know nothing of widgets.
    std::function<bool(int done, int total)> callback();

    // Watches every progress (tests); the dialog is still shown. An empty observer removes it.
    static void SetObserver(Observer observer);

private:
    QString m_label;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    bool m_arrow = false; // the arrow set over the hourglass while it shows
};
