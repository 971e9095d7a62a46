/*
 * Keeps the ticked rows as a rule, all or none, plus the keys that break it. set stores a key only
 * when it differs from the rule, and Condition turns the rule into SQL.
 */
#include "platform/sql/TickedKeys.h"

#include "platform/sql/SqlRunner.h"

void TickedKeys::set(const QString& key, bool ticked)
{
    if (ticked == m_all)
        m_exceptions.remove(key);
    else
        m_exceptions.insert(key);
}

void TickedKeys::setAll(bool ticked)
{
    m_all = ticked;
    m_exceptions.clear();
}

qsizetype TickedKeys::count(qsizetype total) const
{
    return m_all ? total - m_exceptions.size() : m_exceptions.size();
}

QString TickedKeys::Condition(const QString& key, QVariantList& values) const
{
    // With no exceptions, "every row" needs no condition, while "no row" needs one that matches
    // nothing.
    if (m_exceptions.isEmpty())
        return m_all ? QString() : QStringLiteral("1 = 0");
    for (const QString& exception : m_exceptions)
        values.append(exception);
    return QStringLiteral("%1 %2 (%3)").arg(key, m_all ? QStringLiteral("NOT IN") : QStringLiteral("IN"),
                                            Placeholders(int(m_exceptions.size())));
}
