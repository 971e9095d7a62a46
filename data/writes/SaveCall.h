#pragma once

#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "data/RecordAsRead.h"
#include "data/writes/GuardedWrite.h"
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
// The entry is named once, here: the call builds the entry's door
// (GuardedWrite) for the user who saves and hands it to its work, which gives
// it what this save relies on and enters it before it writes (Enter, or
// EnterLocking for a save whose first statement locks its record anyway). A
// work that returns without having entered it (or a door of another entry
// entered there) is a save the program got wrong, refused before its commit
// on every run, whatever it wrote.
class SaveCall {
public:
    // `login`: the user who saves, whose account the door checks.
    explicit SaveCall(Write write, QString login = {});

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
    // Runs the work, given the entry's door (a work written without it
    // enters none: it passes only where the wall is open, a test's fixtures).
    // Its result says what the entry asks of it: nothing
    // (a save that creates no record), the key it stored its record under
    // (an entry that is keyed), or, for a retried entry, whether the try is
    // to be committed (false rolls it back, as a refusal told in its
    // result). The outcome says how the save ended, with its key and the
    // tries given up.
    template <typename Work>
    MarkedSaveOutcome Run(Work&& work) const
    {
        const auto withDoor = [&](GuardedWrite& door) -> decltype(auto) {
            if constexpr (std::is_invocable_v<Work&, GuardedWrite&>)
                return work(door);
            else
                return work();
        };
        using Result = std::invoke_result_t<decltype(withDoor)&, GuardedWrite&>;
        if constexpr (std::is_same_v<Result, bool>)
            return runDeciding([&] {
                GuardedWrite door = this->door();
                return withDoor(door);
            });
        else if constexpr (std::is_void_v<Result>)
            return runKeyed(false, [&] {
                GuardedWrite door = this->door();
                withDoor(door);
                return QString();
            });
        else
            return runKeyed(true, [&] {
                GuardedWrite door = this->door();
                return QString(withDoor(door));
            });
    }

    // A deletion, in one transaction: the door entered, then the record
    // deleted, as its list showed it, locked (a save naming it waits for us
    // or is seen), found and compared (RecordChangedElsewhere when another
    // desk changed it since: the user deletes knowingly or not at all), then
    // the form's check run again under those locks, then `remove` unless the
    // check refuses. The check's "none" (an empty text, false, the first enum
    // value) lets the deletion go on; any other answer deletes nothing and is
    // returned for the form to show as it showed the first one.
    template <typename Refusal>
    Refusal DeleteUnlessRefused(const RecordAsRead& listed, const std::function<Refusal()>& check,
                                const std::function<void()>& remove) const
    {
        Refusal refusal{};
        Run([&](GuardedWrite& door) {
            door.Enter();
            listed.LockUnchanged();
            refusal = check();
            if (refusal == Refusal{})
                remove();
        });
        return refusal;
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
    GuardedWrite door() const { return GuardedWrite(m_entry.write, m_login); }

    const WriteEntry& m_entry;
    QString m_login;
    QString m_mark;
    QString m_howToCheck;
    LostReplyOutcome::Check m_found;
    int m_payments = 1;
};
