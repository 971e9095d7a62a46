/*
 * Keeps texts end to end with their running end positions, cuts each one out only when it is first
 * asked for, and caches it by index.
 */
#include "platform/workbook/WorkbookSharedTexts.h"

void WorkbookSharedTexts::append(QStringView text)
{
    m_characters += text;
    m_ends.append(quint32(m_characters.size()));
}

QString WorkbookSharedTexts::at(qsizetype index) const
{
    const auto named = m_named.constFind(index);
    if (named != m_named.cend())
        return *named;
    // After "ab" and "cde" the ends are 2 and 5, so index 1 starts at 2 and takes 3 characters.
    const qsizetype start = index == 0 ? 0 : m_ends.at(index - 1);
    const QString text = m_characters.mid(start, m_ends.at(index) - start);
    m_named.insert(index, text);
    return text;
}
