/*
 * Runs a ListDeletion in order: the in-use read, the user's confirmation, then the removal. Each
 * database step goes through SaveFromForm, so its failure is told as `told` says and ends as
 * NotDeleted.
 */
#include "forms/ListDeletion.h"

#include "data/CVFonctions.h"

ListDeletionOutcome DeleteFromList(const ListDeletion& deletion, const FormSaveFailure& told)
{
    bool used = false;
    if (!SaveFromForm([&] { used = deletion.inUse(); }, told))
        return ListDeletionOutcome::NotDeleted;
    if (used) {
        deletion.refuseInUse();
        return ListDeletionOutcome::NotDeleted;
    }
    if (!MessageDialogs::Confirm(deletion.question, told.parent)) {
        if (deletion.failureSoundOnNo)
            PlayFailureSound();
        return ListDeletionOutcome::NotDeleted;
    }
    bool deleted = false;
    if (!SaveFromForm([&] { deleted = deletion.remove(); }, told))
        return ListDeletionOutcome::NotDeleted;
    if (deleted)
        return ListDeletionOutcome::Deleted;
    // remove returned false after the user said yes, so the same refusal is shown again.
    deletion.refuseInUse();
    return ListDeletionOutcome::RefusedAtDeletion;
}
