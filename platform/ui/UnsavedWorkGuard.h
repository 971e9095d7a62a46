#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;
class QWidget;

// Keeps a form from throwing away typed work that was not saved when the user
// presses Escape or the window's close button: it asks first. The form says
// what its work is, or leaves it to Watch: the texts typed in its fields. The
// guard keeps what that work was when the form was shown or last saved, and
// asks only when it differs, so that an untouched form closes at once. A form
// closed by the program after its save is never held; its own Fermer button
// asks through UserAgreesToClose.
class UnsavedWorkGuard : public QObject {
    Q_OBJECT
public:
    // The form's work as it stands now; equal lists mean nothing was changed.
    using Work = std::function<QStringList()>;

    static const QString Question;

    // Watches the form, which owns the guard.
    UnsavedWorkGuard(QDialog* form, Work work);

    // The work held by these widgets and those inside them: texts, choices,
    // ticks and the cells of lists.
    static Work OfWidgets(const QList<const QWidget*>& widgets);

    // The work typed or chosen in an area of a form (an edit panel): its
    // typed texts (TypedFields), its choices in lists and its ticks, a
    // read-only field and one out of view excluded.
    static Work OfEntriesIn(const QWidget* area);

    // Every form shown passes here: one that has no guard of its own gets
    // one over its typed texts (TypedFields).
    static void Watch(QDialog* form);
    // The guard of a form, if it has one.
    static UnsavedWorkGuard* Of(const QDialog* form);
    // What a form's Fermer button asks before it closes the form: true when
    // the form has nothing unsaved or the user agrees to lose it.
    static bool UserAgreesToClose(QDialog* form);
    // A form that stays open after its save: what it holds now is saved.
    static void MarkFormSaved(QDialog* form);
    // A form's Fermer: closes the form once UserAgreesToClose.
    static void CloseOnClick(QAbstractButton* button, QDialog* form);

    // The fields of a window (or of a panel in it) where a user types work:
    // text fields in view that he may change, an editable list's text
    // included, a password or a search field excluded.
    static QList<QWidget*> TypedFields(const QWidget* window);
    // A field whose text is not work: a search, a filter, a criterion of a
    // printed list. Losing it costs nothing, so no question keeps it.
    static void NotWork(QWidget* field);
    static bool IsWork(const QWidget* field);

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
