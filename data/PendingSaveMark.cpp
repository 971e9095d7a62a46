#include "data/PendingSaveMark.h"

#include "data/LostReplyOutcome.h"

const QString& PendingSaveMark::For(const QString& work)
{
    if (m_mark.isEmpty() || work != m_work) {
        m_work = work;
        m_mark = LostReplyOutcome::NewMark();
    }
    return m_mark;
}

void PendingSaveMark::Saved()
{
    m_mark.clear();
}
