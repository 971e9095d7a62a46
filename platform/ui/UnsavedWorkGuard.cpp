#include "platform/ui/UnsavedWorkGuard.h"

#include "platform/sql/SqlTransaction.h"
#include "platform/ui/MessageDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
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

const char* const notWorkProperty = "orvaneNotWork";

// The text field a user types in, for the widgets that hold one; none for
// the line edit inside a spin box or a date (they count as choices).
bool isTypedText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
            return false;
        return !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal;
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

QString typedText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    return {};
}

// The guard of the form the user is working in: the modal form on top, else
// the active window. Only that form: a form under it keeps its own work.
UnsavedWorkGuard* guardOfFormInUse()
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = QApplication::activeWindow();
    const auto* form = qobject_cast<const QDialog*>(top);
    return form && form->isVisible() ? UnsavedWorkGuard::Of(form) : nullptr;
}

// A commit is the save of the form in use: once the handler that saved has
// finished with the form (it may empty fields for the next entry, or keep
// choices), what the form holds is saved. Registered with the first guard.
void markFormInUseSavedAfterEachCommit()
{
    static const bool registered = [] {
        SqlTransaction::OnCommitted([] {
            if (UnsavedWorkGuard* guard = guardOfFormInUse())
                QMetaObject::invokeMethod(guard, [guard] { guard->MarkSaved(); }, Qt::QueuedConnection);
        });
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

const QString UnsavedWorkGuard::Question =
    QStringLiteral("Les données saisies n'ont pas été enregistrées. Voulez-vous vraiment fermer cette fenêtre ?");

UnsavedWorkGuard::UnsavedWorkGuard(QDialog* form, Work work) : QObject(form), m_form(form), m_work(std::move(work))
{
    markFormInUseSavedAfterEachCommit();
    form->installEventFilter(this);
    if (form->isVisible())
        MarkSaved();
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

UnsavedWorkGuard::Work UnsavedWorkGuard::OfEntriesIn(const QWidget* area)
{
    return [area] {
        QStringList state;
        for (const QWidget* field : TypedFields(area))
            state << field->objectName() + QLatin1Char('=') + typedText(field);
        for (const QWidget* widget : area->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(area) || !widget->isEnabled() || !IsWork(widget))
                continue;
            if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                state << combo->objectName() + QLatin1Char('=') + combo->currentText();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable())
                state << button->objectName() + QLatin1Char('=') + QString::number(button->isChecked());
        }
        return state;
    };
}

void UnsavedWorkGuard::Watch(QDialog* form)
{
    if (Of(form))
        return;
    new UnsavedWorkGuard(form, [form] {
        // Each field by its name: a field coming into view (a panel shown)
        // counts as changed only when it holds something.
        QStringList state;
        for (const QWidget* field : TypedFields(form))
            if (!typedText(field).isEmpty())
                state << field->objectName() + QLatin1Char('=') + typedText(field);
        return state;
    });
}

UnsavedWorkGuard* UnsavedWorkGuard::Of(const QDialog* form)
{
    return form->findChild<UnsavedWorkGuard*>(QString(), Qt::FindDirectChildrenOnly);
}

bool UnsavedWorkGuard::UserAgreesToClose(QDialog* form)
{
    UnsavedWorkGuard* guard = Of(form);
    return !guard || guard->UserAgreesToClose();
}

void UnsavedWorkGuard::MarkFormSaved(QDialog* form)
{
    if (UnsavedWorkGuard* guard = Of(form))
        guard->MarkSaved();
}

void UnsavedWorkGuard::CloseOnClick(QAbstractButton* button, QDialog* form)
{
    QObject::connect(button, &QAbstractButton::clicked, form, [form] {
        if (UserAgreesToClose(form))
            form->close();
    });
}

QList<QWidget*> UnsavedWorkGuard::TypedFields(const QWidget* window)
{
    QList<QWidget*> fields;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The fields of the window itself, not of a window it opened.
        if (widget->window() != window->window() || !widget->isVisibleTo(window))
            continue;
        if (!isTypedText(widget) || !IsWork(widget))
            continue;
        // An editable list's text is work as its list is.
        if (!IsWork(widget->parentWidget()))
            continue;
        fields.append(widget);
    }
    return fields;
}

void UnsavedWorkGuard::NotWork(QWidget* field)
{
    field->setProperty(notWorkProperty, true);
}

bool UnsavedWorkGuard::IsWork(const QWidget* field)
{
    return !field || !field->property(notWorkProperty).toBool();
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

#include "moc_UnsavedWorkGuard.cpp"
