#include "platform/ui/TypedDateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

namespace {

const QChar separator = QLatin1Char('/');

// Day, month and year of a typed text: three parts around "/", or eight digits.
QStringList partsOf(const QString& typed)
{
    if (!typed.contains(separator) && typed.size() == 8)
        return {typed.left(2), typed.mid(2, 2), typed.mid(4)};
    return typed.split(separator);
}

bool isComplete(const QString& typed)
{
    const QStringList parts = partsOf(typed);
    return parts.size() == 3 && !parts[0].isEmpty() && !parts[1].isEmpty() && parts[2].size() == 4;
}

bool movesCaret(const QKeyEvent* event)
{
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) {}

QDate TypedDateEdit::DateFromTyped(const QString& typed)
{
    if (!isComplete(typed))
        return {};
    const QStringList parts = partsOf(typed);
    return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (editTyped(event))
        return;
    finishTyping();
    QDateEdit::keyPressEvent(event);
}

bool TypedDateEdit::editTyped(QKeyEvent* event)
{
    const QString text = event->text();
    const bool digitOrSeparator = text.size() == 1 && (text[0].isDigit() || text[0] == separator);
    const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!digitOrSeparator && !erasing)
        return m_typing && keepTyping(event);
    startTyping();
    QLineEdit* edit = lineEdit();
    if (digitOrSeparator)
        edit->insert(text);
    else if (event->key() == Qt::Key_Backspace)
        edit->backspace();
    else
        edit->del();
    event->accept();
    // The year's last digit typed at the end of the text completes the date;
    // an edit in the middle waits until the field is left.
    const QString typed = edit->text();
    if (edit->cursorPosition() == typed.size() && isComplete(typed)) {
        finishTyping();
        lineEdit()->end(false);
    }
    return true;
}

bool TypedDateEdit::keepTyping(QKeyEvent* event)
{
    // While a date is being typed the caret moves in its text, and a
    // character that has no place in a date is dropped.
    if (movesCaret(event))
        lineEdit()->event(event);
    else if (event->text().size() != 1 || !event->text()[0].isPrint())
        return false;
    event->accept();
    return true;
}

void TypedDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // Reached by the keyboard (or opened on), the field is selected whole as
    // a text field is; a click leaves the caret where it fell.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        lineEdit()->selectAll();
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event)
{
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

bool TypedDateEdit::focusNextPrevChild(bool next)
{
    // Qt's field walks its day, month and year before letting Tab go; a date
    // is typed whole here, so Tab goes on to the next field.
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

void TypedDateEdit::startTyping()
{
    if (m_typing)
        return;
    m_typing = true;
    // The field's own validator and its reactions to the text and the caret
    // would turn a part-typed text into some date: both wait until typing ends.
    lineEdit()->blockSignals(true);
    m_validator = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
}

void TypedDateEdit::finishTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    const QString typed = lineEdit()->text();
    lineEdit()->setText(textFromDateTime(dateTime()));
    lineEdit()->setValidator(m_validator);
    m_validator = nullptr;
    lineEdit()->blockSignals(false);
    takeTyped(typed);
}

void TypedDateEdit::takeTyped(const QString& typed)
{
    const QDate date = DateFromTyped(typed);
    if (date.isValid() && date >= minimumDate() && date <= maximumDate())
        setDate(date);
}
