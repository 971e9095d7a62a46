#include "platform/workbook/WorkbookMessage.h"
#include "platform/sql/AppError.h"

#include <QFileInfo>

namespace {

// Of a value cut, its start is kept and its end: a file name keeps its
// extension, a long name what tells it from another.
constexpr qsizetype KeptEnd = 12;

// A cut never splits a character written as two UTF-16 units.
QStringView startOf(QStringView text, qsizetype length)
{
    QStringView start = text.first(length);
    return !start.isEmpty() && start.back().isHighSurrogate() ? start.chopped(1) : start;
}

QStringView endOf(QStringView text, qsizetype length)
{
    QStringView end = text.last(length);
    return !end.isEmpty() && end.front().isLowSurrogate() ? end.sliced(1) : end;
}

} // namespace

WorkbookMessage::WorkbookMessage(const QString& path, QString text)
    : m_text(std::move(text)), m_values{FileName(path)}
{
}

WorkbookMessage& WorkbookMessage::value(QStringView value)
{
    m_values.append(Shown(value));
    return *this;
}

WorkbookMessage& WorkbookMessage::number(qint64 number)
{
    m_values.append(QString::number(number));
    return *this;
}

WorkbookMessage& WorkbookMessage::words(const QString& words)
{
    m_values.append(words.left(MaximumLength));
    return *this;
}

// Placeholders are replaced in one pass over the text given, never in what a
// value brings.
QString WorkbookMessage::text() const
{
    QString text;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == u'%' && i + 1 < m_text.size() && m_text.at(i + 1).isDigit()) {
            const qsizetype index = m_text.at(i + 1).digitValue() - 1;
            if (index >= 0 && index < m_values.size()) {
                text += m_values.at(index);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return Bounded(text);
}

void WorkbookMessage::raise() const
{
    throw AppError(text());
}

QString WorkbookMessage::Shown(QStringView value)
{
    if (value.size() <= ShownCharacters)
        return value.toString();
    return startOf(value, ShownCharacters - KeptEnd - 1).toString() + QChar(0x2026) + endOf(value, KeptEnd).toString();
}

QString WorkbookMessage::FileName(const QString& path)
{
    return Shown(QFileInfo(path).fileName());
}

QString WorkbookMessage::Bounded(const QString& message)
{
    if (message.size() <= MaximumLength)
        return message;
    return startOf(message, MaximumLength - 1).toString() + QChar(0x2026);
}
