/*
 * Stores ticks as an all-or-none default plus the keys that differ from it.
 */
#include "platform/ui/TickedKeys.h"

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
    // With all ticked, 10 rows and 2 exceptions count as 8.
    return m_all ? total - m_exceptions.size() : m_exceptions.size();
}
