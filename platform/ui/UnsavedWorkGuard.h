#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Keeps a form from throwing away typed work that was not saved when the user
// presses Escape or the window's close button: it asks first. The form says
// what its work is; the guard keeps what that work was when the form was shown
// or last saved, and asks only when it differs, so that an untouched form
// closes at once. A form closed by the program after its save is never held;
// its own Fermer button asks through UserAgreesToClose.
class UnsavedWorkGuard : public QObject {
public:
    // The form's work as it stands now; equal lists mean nothing was changed.
    using Work = std::function<QStringList()>;

    static const QString Question;

    // Watches the form, which owns the guard.
    UnsavedWorkGuard(QDialog* form, Work work);

    // The work held by these widgets and those inside them: texts, choices,
    // ticks and the cells of lists.
    static Work OfWidgets(const QList<const QWidget*>& widgets);

    // What the form holds now is saved: closing it loses nothing.
    void MarkSaved();
    bool HasUnsavedWork() const;

    // True when nothing typed would be lost, or the user agreed to lose it:
    // what the form's own Fermer button asks before it closes the form.
    bool UserAgreesToClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_form;
    Work m_work;
    std::optional<QStringList> m_saved;  // none until the form is first shown
};
