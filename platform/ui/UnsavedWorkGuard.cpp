#include "platform/ui/UnsavedWorkGuard.h"

#include "platform/ui/MessageDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

void appendCells(const QAbstractItemModel& model, QStringList& state)
{
    state.append(QStringLiteral("%1x%2").arg(model.rowCount()).arg(model.columnCount()));
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            state.append(model.index(row, column).data().toString());
}

// The input a widget holds; a widget that takes none is read through the
// widgets inside it (a group box, a panel).
void appendState(const QWidget* widget, QStringList& state)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        state.append(edit->text());
    else if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        state.append(text->toPlainText());
    else if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        state.append(rich->toPlainText());
    else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        state.append(spin->text());
    else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        state << QString::number(combo->currentIndex()) << combo->currentText();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        state.append(button->isCheckable() && button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    else if (const auto* list = qobject_cast<const QAbstractItemView*>(widget)) {
        if (list->model())
            appendCells(*list->model(), state);
    } else {
        for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            appendState(child, state);
    }
}

} // namespace

const QString UnsavedWorkGuard::Question =
    QStringLiteral("Les données saisies n'ont pas été enregistrées. Voulez-vous vraiment fermer cette fenêtre ?");

UnsavedWorkGuard::UnsavedWorkGuard(QDialog* form, Work work) : QObject(form), m_form(form), m_work(std::move(work))
{
    form->installEventFilter(this);
}

UnsavedWorkGuard::Work UnsavedWorkGuard::OfWidgets(const QList<const QWidget*>& widgets)
{
    return [widgets] {
        QStringList state;
        for (const QWidget* widget : widgets)
            appendState(widget, state);
        return state;
    };
}

void UnsavedWorkGuard::MarkSaved()
{
    m_saved = m_work();
}

bool UnsavedWorkGuard::HasUnsavedWork() const
{
    return m_saved && m_work() != *m_saved;
}

bool UnsavedWorkGuard::UserAgreesToClose()
{
    return !HasUnsavedWork() || MessageDialogs::Confirm(Question, m_form);
}

bool UnsavedWorkGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Its openers fill the form before showing it: that is its untouched state.
        if (!m_saved)
            MarkSaved();
        return false;
    case QEvent::KeyPress:
        // Escape reaches the form when the widget in focus has no use for it
        // (a cell being edited takes it back to its former text first).
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) && !UserAgreesToClose())
            return true;
        return false;
    case QEvent::Close:
        // Only the window's close button: the program closes its forms itself
        // after a save, and their Fermer buttons ask before they close.
        if (event->spontaneous() && !UserAgreesToClose()) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}
