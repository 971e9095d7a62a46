#include "data/MarkedSave.h"

#include "data/DataTransaction.h"
#include "data/LostReplyOutcome.h"
#include "data/SaveMark.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

std::optional<MarkedSaveOutcome> FindSavedBefore(const QString& mark)
{
    const std::optional<QString> key = SaveMark::Find(mark);
    if (!key)
        return std::nullopt;
    return MarkedSaveOutcome{MarkedSaveOutcome::How::SavedBefore, *key};
}

MarkedSaveOutcome RunMarkedSave(const MarkedSaveRequest& request, const std::function<QString()>& save)
{
    if (const std::optional<MarkedSaveOutcome> before = FindSavedBefore(request.mark))
        return *before;
    MarkedSaveOutcome outcome;
    try {
        RunInTransaction([&] {
            outcome.key = save();
            SaveMark::Write(request.mark, request.what, outcome.key);
        });
    } catch (const AppError& error) {
        if (!ServerErrorText::IsConnectionLost(error))
            throw;
        std::optional<QString> stored;
        LostReplyOutcome::RequireRecorded(
            error, {[&] { return (stored = SaveMark::Find(request.mark)).has_value(); }, request.howToCheck});
        outcome.how = MarkedSaveOutcome::How::FoundAfterLostReply;
        outcome.key = *stored;
    }
    return outcome;
}
