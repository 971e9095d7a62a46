#pragma once

#include "forms/FormSave.h"

#include <QString>

#include <functional>

// A record deleted from a list once the user confirms. Whether something
// still uses it is read before he is asked, and checked again under the
// record's lock as it is deleted: another workstation may have used it
// while he was answering.
struct ListDeletion {
    std::function<bool()> inUse;       // read before the question
    QString question;
    std::function<bool()> remove;      // false: found in use under the lock, nothing deleted
    std::function<void()> refuseInUse; // tells the user it is in use, either time
    bool failureSoundOnNo = false;     // the user's "No" plays the failure sound
};

enum class ListDeletionOutcome {
    Deleted,
    RefusedAtDeletion, // found in use under the lock, and told
    NotDeleted,        // refused before the question, not confirmed, or failed and told
};

// Runs the deletion; a failure of its reads or of the deletion is told as
// `told` says (SaveFromForm), the list read again among what follows it.
ListDeletionOutcome DeleteFromList(const ListDeletion& deletion, const FormSaveFailure& told);
