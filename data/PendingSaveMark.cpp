/*
 * Keeps each piece of form work's save mark, drawn anew by LostReplyOutcome::NewMark, and a
 * process-wide current mark that InUse scopes set.
 */
#include "data/PendingSaveMark.h"

#include "data/LostReplyOutcome.h"

namespace {

PendingSaveMark*& current()
{
    static PendingSaveMark* inUse = nullptr;
    return inUse;
}

} // namespace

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

PendingSaveMark::InUse::InUse(PendingSaveMark& pending) : m_previous(current())
{
    current() = &pending;
}

PendingSaveMark::InUse::~InUse()
{
    // Restores the outer scope's mark, so nested scopes unwind in order.
    current() = m_previous;
}

PendingSaveMark* PendingSaveMark::Current()
{
    return current();
}
