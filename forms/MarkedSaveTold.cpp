/*
 * Turns a save outcome into a message: a normal save tells nothing, while one found after a lost
 * reply or saved by an earlier try shows an information naming what was recorded.
 */
#include "forms/MarkedSaveTold.h"

#include "data/LostReplyOutcome.h"
#include "platform/ui/MessageDialogs.h"

bool TellStoredDespiteLostReply(const MarkedSaveOutcome& outcome, const QString& recorded, QWidget* parent)
{
    switch (outcome.how) {
    case MarkedSaveOutcome::How::Saved:
        return false;
    case MarkedSaveOutcome::How::FoundAfterLostReply:
        MessageDialogs::Information(LostReplyOutcome::RecordedDespiteLostReply(recorded), parent);
        return true;
    case MarkedSaveOutcome::How::SavedBefore:
        MessageDialogs::Information(LostReplyOutcome::RecordedBefore(recorded), parent);
        return true;
    }
    return false;
}
