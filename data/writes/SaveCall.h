#pragma once

#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "data/writes/WriteCatalogue.h"

#include <QString>

#include <functional>
#include <type_traits>

// The one call that runs a save of the catalogue, whatever it writes: its
// work runs in the data module's one transaction, committed when it returns
// and rolled back whole when it raises (the error then goes on to the caller,
// which tells the user). How the save is run is its entry's to say, never the
// caller's (WriteEntry::marking, keyed, retried):
//   - its mark: drawn for the one try, or kept for every try of the user's
//     piece of work (a form's typed work, a list's deletion), or written in
//     its own rows (a receipt's). A save whose reply was lost looks for it on
//     a new session before anything is said, and a write whose reply was lost
//     is never done again blindly;
//   - its key: the work of a save that creates a record returns the key it
//     stored it under, kept with the mark and given back;
//   - its retries: a money save meeting another desk (deadlock, lock wait,
//     a receipt number given meanwhile on another node) is tried again whole.
// The work enters the entry's door (GuardedWrite) before it writes; a door
// of another entry entered there is a save the program got wrong, refused
// before its commit.
class SaveCall {
public:
    explicit SaveCall(Write write);

    // The user's piece of work this save belongs to, for an entry that keeps
    // its mark across tries: its mark (a new one when empty) and where the
    // user looks when the server cannot say whether it holds the work.
    SaveCall& OfWork(const QString& mark, QString howToCheck);
    // For an entry whose rows carry its marks (a receipt): how a try whose
    // reply was lost is found on the server, and where the user looks.
    SaveCall& FoundBy(LostReplyOutcome::Check check);
    // For a retried save that records several payments in one transaction
    // (a group's): its transaction, longer than one payment's, meets the
    // other desks' writes more often (on a cluster, any of them applied while
    // it holds its members loses it the try), and would lose to them every
    // time if it were given what one payment is. It goes again at once after
    // a conflict where a single payment pauses, and is given as many tries as
    // its payments would each have, and half a cashier's wait more for each
    // payment beyond the first.
    SaveCall& ForPayments(int count);

    // Runs the work. Its result says what the entry asks of it: nothing
    // (a save that creates no record), the key it stored its record under
    // (an entry that is keyed), or, for a retried entry, whether the try is
    // to be committed (false rolls it back, as a refusal told in its
    // result). The outcome says how the save ended, with its key and the
    // tries given up.
    template <typename Work>
    MarkedSaveOutcome Run(Work&& work) const
    {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_same_v<Result, bool>)
            return runDeciding(std::function<bool()>(std::forward<Work>(work)));
        else if constexpr (std::is_void_v<Result>)
            return runKeyed(false, [&] {
                work();
                return QString();
            });
        else
            return runKeyed(true, [&] { return QString(work()); });
    }

    // The writes that belong to no save of the catalogue (the first-run
    // assistant's, under its WriteOutsideSave scope): the same transaction,
    // with a mark drawn for the one try.
    static void RunOutsideSave(const std::function<void()>& work);

    const WriteEntry& entry() const { return m_entry; }

private:
    MarkedSaveOutcome runKeyed(bool givesKey, const std::function<QString()>& work) const;
    MarkedSaveOutcome runDeciding(const std::function<bool()>& work) const;
    MarkedSaveOutcome runMarked(const std::function<QString()>& work) const;
    MarkedSaveOutcome runRetried(const std::function<bool()>& work) const;
    void requireOwnDoor() const;

    const WriteEntry& m_entry;
    QString m_mark;
    QString m_howToCheck;
    LostReplyOutcome::Check m_found;
    int m_payments = 1;
};
