#include "platform/ui/TypedDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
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
    const QString text = event->text();
    const bool typing = text.size() == 1 && (text[0].isDigit() || text[0] == separator);
    const bool erasing = event->key() == Qt::Key_Backspace && !m_typed.isEmpty();
    if (!typing && !erasing) {
        finishTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (typing)
        m_typed += text;
    else
        m_typed.chop(1);
    showTyped();
    if (!isComplete(m_typed))
        return;
    const QDate date = DateFromTyped(m_typed);
    finishTyping();
    if (date.isValid() && date >= minimumDate() && date <= maximumDate())
        setDate(date);
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event)
{
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

void TypedDateEdit::showTyped()
{
    // The field's own validator would turn a part-typed text into some date.
    const QSignalBlocker blocker(lineEdit());
    if (!m_validator) {
        m_validator = lineEdit()->validator();
        lineEdit()->setValidator(nullptr);
    }
    lineEdit()->setText(m_typed);
}

void TypedDateEdit::finishTyping()
{
    if (!m_validator && m_typed.isEmpty())
        return;
    m_typed.clear();
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
    if (m_validator) {
        lineEdit()->setValidator(m_validator);
        m_validator = nullptr;
    }
}
