#include "platform/ui/TypedDateEdit.h"

#include <QFocusEvent>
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

const QString dayMonthYear = QStringLiteral("dd/MM/yyyy");

} // namespace

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent)
{
    connect(this, &QDateEdit::dateChanged, this, &TypedDateEdit::dateSet);
}

QDate TypedDateEdit::DateFromTyped(const QString& typed)
{
    if (!isComplete(typed))
        return {};
    const QStringList parts = partsOf(typed);
    return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
}

QString TypedDateEdit::Refusal(const QDateEdit* field, const QString& caption)
{
    const auto* typed = qobject_cast<const TypedDateEdit*>(field);
    if (!typed || typed->HoldsDate())
        return {};
    const QString start = QStringLiteral("Opération annulée. Le champ « %1 » ").arg(caption);
    const QString text = typed->m_shownText.trimmed();
    if (text.isEmpty())
        return start + QStringLiteral("est vide : saisissez une date du type jj/mm/aaaa.");
    if (DateFromTyped(text).isValid()) {
        return start + QStringLiteral("contient « %1 », hors des dates permises (du %2 au %3).")
                           .arg(text, typed->minimumDate().toString(dayMonthYear),
                                typed->maximumDate().toString(dayMonthYear));
    }
    return start + QStringLiteral("contient « %1 », qui n'est pas une date : saisissez une date du type jj/mm/aaaa.")
                       .arg(text);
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
    if (digitOrSeparator) {
        edit->insert(text);
        m_keys += text;
    } else if (event->key() == Qt::Key_Backspace) {
        edit->backspace();
        m_keys.chop(1);
    } else {
        edit->del();
    }
    event->accept();
    if (digitOrSeparator && typingComplete()) {
        finishTyping();
        lineEdit()->end(false);
    }
    return true;
}

bool TypedDateEdit::typingComplete() const
{
    // The year's last digit typed at the end of the text, or a date typed in
    // full wherever the caret stood, completes the date; any other edit in the
    // middle waits until the field is left.
    const QLineEdit* edit = lineEdit();
    return isComplete(m_keys) || (edit->cursorPosition() == edit->text().size() && isComplete(edit->text()));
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
    m_keys.clear();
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
    lineEdit()->setValidator(m_validator);
    m_validator = nullptr;
    lineEdit()->blockSignals(false);
    takeTyped(typed, m_keys);
}

void TypedDateEdit::takeTyped(const QString& typed, const QString& keys)
{
    const auto allowed = [this](const QDate& date) {
        return date.isValid() && date >= minimumDate() && date <= maximumDate();
    };
    // A date typed in full is what the user meant, whatever text surrounded
    // the caret when he began.
    QDate date = DateFromTyped(keys);
    if (!allowed(date))
        date = DateFromTyped(typed);
    if (!allowed(date)) {
        holdNoDate(typed);
        return;
    }
    m_holdsDate = true;
    mark(false);
    setDate(date);
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TypedDateEdit::holdNoDate(const QString& shown)
{
    // The text stays as typed and the field holds the bottom of its range,
    // shown as that text: any date set afterwards, even the one shown before,
    // is a change the field sees (dateSet).
    m_holdsDate = false;
    m_shownText = shown;
    mark(true);
    {
        const QSignalBlocker blocker(this);
        setDate(minimumDate());
    }
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(shown);
}

void TypedDateEdit::dateSet()
{
    if (m_holdsDate)
        return;
    m_holdsDate = true;
    mark(false);
}

void TypedDateEdit::mark(bool invalid)
{
    lineEdit()->setStyleSheet(invalid ? QStringLiteral("background-color: #ffc8c8;") : QString());
    setToolTip(invalid ? QStringLiteral("Date invalide : saisissez une date du type jj/mm/aaaa.") : QString());
}

QValidator::State TypedDateEdit::validate(QString& text, int& position) const
{
    // The text of a field holding no date stays as typed until it is edited.
    if (showsNoDate(text))
        return QValidator::Acceptable;
    return QDateEdit::validate(text, position);
}

QDateTime TypedDateEdit::dateTimeFromText(const QString& text) const
{
    if (showsNoDate(text))
        return dateTime();
    return QDateEdit::dateTimeFromText(text);
}

QString TypedDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    if (!m_holdsDate && dateTime.date() == minimumDate())
        return m_shownText;
    return QDateEdit::textFromDateTime(dateTime);
}

#include "moc_TypedDateEdit.cpp"
