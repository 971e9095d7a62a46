#include "data/DataTransaction.h"

#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "platform/sql/ServerErrorText.h"

void RunInTransaction(const std::function<void()>& work)
{
    const MarkedSaveRequest request{LostReplyOutcome::NewMark(), QStringLiteral("enregistrement"),
                                    ServerErrorText::CheckBeforeRedoing()};
    RunMarkedTransaction(request, [&] {
        work();
        return QString();
    });
}
