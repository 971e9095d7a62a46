#pragma once

#include <QString>

#include <functional>
#include <optional>

// What became of a save that writes a mark (see SaveMark).
struct MarkedSaveOutcome {
    enum class How {
        Saved,                // committed, its reply received
        FoundAfterLostReply,  // its reply lost, the server holds it
        SavedBefore,          // a redo of a save the server already held: not done again
    };
    How how = How::Saved;
    QString key;  // what the save returned, or the key stored under its mark
};

// What a marked save writes and tells.
struct MarkedSaveRequest {
    QString mark;        // the same for every try of one piece of the user's work
    QString what;        // the kind of save, stored with the mark
    QString howToCheck;  // where the user looks when the server cannot say
};

// Runs `save` in the data module's one transaction, writes the request's
// mark after it in that transaction, and commits; `save` returns the key its
// rows were stored under. A mark the server already holds is a redo of work
// stored before (its reply was lost): nothing is done again. When the
// connection is lost, the mark is looked for on a new session before
// anything is said: found, the save is told stored; otherwise the failure
// raised says that nothing was recorded, or that the work may have been and
// where to look. Any other failure rolls back and goes on to the caller.
MarkedSaveOutcome RunMarkedSave(const MarkedSaveRequest& request, const std::function<QString()>& save);

// The same without looking for the mark first: for a mark drawn for this one
// try (every RunInTransaction), which the server cannot hold yet.
MarkedSaveOutcome RunMarkedTransaction(const MarkedSaveRequest& request, const std::function<QString()>& save);

// A save refused because its record changed since the form read it
// (RecordChangedElsewhere) is told so in these words, instead of blaming
// another workstation, when the change was this workstation's own save whose
// outcome the server could not tell then and now says it holds.
QString OwnLostSaveChangedTheRecord();

// The save the server already holds under this mark (How::SavedBefore, with
// its key): for a save that checks what the user typed before it runs, so
// that a second try is recognised before it could be refused.
std::optional<MarkedSaveOutcome> FindSavedBefore(const QString& mark);
