/*
 * Both entries run their work through RunMarkedTransaction under a save mark. The plain entry is
 * the keyed one with its work returning an empty key.
 */
#include "data/DataTransaction.h"

#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "data/PendingSaveMark.h"
#include "platform/sql/ServerErrorText.h"

void RunInTransaction(const std::function<void()>& work)
{
    RunKeyedTransaction([&] {
        work();
        return QString();
    });
}

QString RunKeyedTransaction(const std::function<QString()>& work)
{
    PendingSaveMark* typed = PendingSaveMark::Current();
    const MarkedSaveRequest request{typed ? typed->For() : LostReplyOutcome::NewMark(),
                                    QStringLiteral("enregistrement"), ServerErrorText::CheckBeforeRedoing()};
    const QString key = RunMarkedTransaction(request, work).key;
    // Stored: the form's next save, in this click or the next, is other work.
    if (typed)
        typed->Saved();
    return key;
}
