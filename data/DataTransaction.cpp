#include "data/DataTransaction.h"

#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "data/PendingSaveMark.h"
#include "platform/sql/ServerErrorText.h"

void RunInTransaction(const std::function<void()>& work)
{
    PendingSaveMark* typed = PendingSaveMark::Current();
    const MarkedSaveRequest request{typed ? typed->For() : LostReplyOutcome::NewMark(),
                                    QStringLiteral("enregistrement"), ServerErrorText::CheckBeforeRedoing()};
    RunMarkedTransaction(request, [&] {
        work();
        return QString();
    });
    // Stored: the form's next save, in this click or the next, is other work.
    if (typed)
        typed->Saved();
}
