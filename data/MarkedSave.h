#pragma once

#include <QString>

#include <functional>
#include <optional>

// What became of a save (see SaveCall), which writes a mark (see SaveMark).
struct MarkedSaveOutcome {
    enum class How {
        Saved,                // committed, its reply received
        FoundAfterLostReply,  // its reply lost, the server holds it
        SavedBefore,          // a redo of a save the server already held: not done again
    };
    How how = How::Saved;
    QString key;  // what the save returned, or the key stored under its mark
    int retries = 0;  // the tries given up after conflicts (see SaveCall)
};

// A save refused because its record changed since the form read it
// (RecordChangedElsewhere) is told so in these words, instead of blaming
// another workstation, when the change was this workstation's own save whose
// outcome the server could not tell then and now says it holds.
QString OwnLostSaveChangedTheRecord();

// The save the server already holds under this mark (How::SavedBefore, with
// its key): for a save that checks what the user typed before it runs, so
// that a second try is recognised before it could be refused.
std::optional<MarkedSaveOutcome> FindSavedBefore(const QString& mark);
