#include "data/writes/SaveCall.h"

#include "data/KVDataModuleU.h"
#include "data/OwnAbandonedSave.h"
#include "data/PendingSaveMark.h"
#include "data/RecordChangedElsewhere.h"
#include "data/SaveMark.h"
#include "data/ServerWaits.h"
#include "data/UnsettledSaves.h"
#include "data/YearTriggers.h"
#include "data/writes/ClusterCatchUp.h"
#include "data/writes/MoneyConflicts.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/WriteWall.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {


// What a marked save writes and tells.
struct MarkRequest {
    QString mark;        // the same for every try of one piece of the user's work
    QString what;        // the kind of save, stored with the mark
    QString howToCheck;  // where the user looks when the server cannot say
};

QString connection()
{
    return KVDataModule->Year().connectionName();
}

// A record found changed since its form read it may have been changed by
// this workstation's own save of that record whose reply was lost: the
// server, asked now, says whether that save was stored, and then nobody else
// is blamed. Another record's change is another desk's, whatever else this
// workstation left unsettled.
RecordChangedElsewhere restated(const RecordChangedElsewhere& refusal)
{
    const std::optional<QString> mark = UnsettledSaves::MarkOfSaveThatWrote(refusal.record());
    if (!mark)
        return refusal;
    try {
        const bool stored = SaveMark::Find(*mark).has_value();
        UnsettledSaves::Forget(*mark);
        if (stored)
            return RecordChangedElsewhere(OwnLostSaveChangedTheRecord(), refusal.record());
    } catch (const AppError&) {
    }
    return refusal;
}

// Runs `save` in the data module's one transaction, writes the request's
// mark after it in that transaction, and commits. When the connection is
// lost, the mark is looked for on a new session before anything is said:
// found, the save is told stored; otherwise the failure raised says that
// nothing was recorded, or that the work may have been and where to look.
// Any other failure rolls back and goes on to the caller.
MarkedSaveOutcome runMarkedTransaction(const MarkRequest& request, const std::function<QString()>& save,
                                       const std::function<void()>& beforeCommit)
{
    MarkedSaveOutcome outcome;
    try {
        KVDataModule->StartTransaction();
        UnsettledSaves::StartNoting();
        try {
            outcome.key = save();
            beforeCommit();
            // Writes let through by no door and no scope were none (a save
            // whose work never entered its door is refused just above): no
            // mark says such a transaction stored.
            if (!WriteWall::Shut(connection()))
                SaveMark::Write(request.mark, request.what, outcome.key);
            KVDataModule->CommitTransaction();
        } catch (...) {
            KVDataModule->RollbackTransaction();
            throw;
        }
    } catch (const RecordChangedElsewhere& refusal) {
        throw restated(refusal);
    } catch (const AppError& error) {
        OwnAbandonedSave::NoteFailure(error);
        // A cluster node keeps refusing until the table is read again.
        ReloadYearTriggersAfter(error);
        // Lost before its COMMIT was sent, the server rolled the save back:
        // the failure says so already, and needs no question to the server.
        if (!ServerErrorText::IsConnectionLost(error) || !ServerErrorText::SaysMaybeRecorded(error.message())) {
            if (OwnAbandonedSave::MayHold(error))
                throw OwnAbandonedSave::Restated(error, ServerErrorText::RecordHeld());
            throw;
        }
        std::optional<QString> stored;
        try {
            LostReplyOutcome::RequireRecorded(
                error, {[&] { return (stored = SaveMark::Find(request.mark)).has_value(); }, request.howToCheck});
        } catch (const AppError& told) {
            if (ServerErrorText::SaysMaybeRecorded(told.message()))
                UnsettledSaves::Remember(request.mark, UnsettledSaves::Noted());
            throw;
        }
        outcome.how = MarkedSaveOutcome::How::FoundAfterLostReply;
        outcome.key = *stored;
    }
    UnsettledSaves::Forget(request.mark);
    return outcome;
}

// However many tries remain, the cashier waits at most about one and a half
// times the server's lock wait in all (15 seconds by default): a try that
// could not end within that time is not begun, and he is told to try again.
bool withinWaitBudget(std::chrono::steady_clock::time_point firstTry, std::chrono::steady_clock::time_point lastTry,
                      int payments)
{
    const auto now = std::chrono::steady_clock::now();
    return (now - firstTry) + (now - lastTry) <= CashiersWait() * (payments + 1) / 2;
}

void pauseBeforeRetry(int retry, int payments)
{
    // Several payments at once go again first: paused as a single one is,
    // their longer try would start behind the singles every time.
    if (payments > 1) {
        constexpr int jitterMs = 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(jitterMs + 1)));
        return;
    }
    // Growing up to a ceiling, and uneven, so that two cashiers that met
    // each other do not meet again at once.
    constexpr int firstPauseMs = 5;
    constexpr int longestPauseMs = 200;
    const int base = std::min(longestPauseMs, firstPauseMs << std::min(retry - 1, 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(base / 2 + int(QRandomGenerator::global()->bounded(base))));
}

// The last conflict as the cashier reads it: the server's sentence names no
// record, where the save knows which ones it waits for. A lock this
// workstation's own save, given up a moment ago, may still hold is told as
// such, with when the server frees it.
AppError givenUp(const AppError& error)
{
    if (OwnAbandonedSave::MayHold(error))
        return OwnAbandonedSave::Restated(error, ServerErrorText::RecordHeld());
    QString message = error.message();
    message.replace(ServerErrorText::RecordHeld(), MoneyConflicts::OtherWorkstation);
    // A transaction the server ended, or a commit another node's write
    // refused, was rolled back whole on every node: the cashier reads that
    // nothing was recorded, whichever statement learnt it.
    if (error.serverCode() == ServerErrorText::Deadlock && !message.contains(MoneyConflicts::OtherWorkstation))
        message += QStringLiteral("\r\n") + MoneyConflicts::OtherWorkstation;
    return AppError(message, error.serverCode());
}

} // namespace

SaveCall::SaveCall(Write write, QString login) : m_entry(WriteCatalogue::Of(write)), m_login(std::move(login))
{
}

SaveCall& SaveCall::OfWork(const QString& mark, QString howToCheck)
{
    m_mark = mark;
    m_howToCheck = std::move(howToCheck);
    return *this;
}

SaveCall& SaveCall::FoundBy(LostReplyOutcome::Check check)
{
    m_found = std::move(check);
    return *this;
}

SaveCall& SaveCall::ForPayments(int count)
{
    m_payments = std::max(1, count);
    return *this;
}

void SaveCall::RunOutsideSave(const std::function<void()>& work)
{
    runMarkedTransaction({LostReplyOutcome::NewMark(), QStringLiteral("enregistrement"),
                          ServerErrorText::CheckBeforeRedoing()},
                         [&] {
                             work();
                             return QString();
                         },
                         [] {});
}

void SaveCall::requireOwnDoor() const
{
    if (!KVDataModule->InTransaction())
        return;
    // A work that never entered its door is refused, whether it wrote or not
    // (where the wall is open, a test's fixtures, nothing is asked of it).
    if (WriteWall::Shut(connection()))
        throw WriteRefused(QStringLiteral("Enregistrement refusé : « ") + m_entry.name
                           + QStringLiteral(" » n'est pas passé par sa porte. Le programme doit être corrigé."));
    const QString entered = WriteWall::Entered(connection());
    if (!entered.isEmpty() && entered != m_entry.name)
        throw WriteRefused(QStringLiteral("Enregistrement refusé : « ") + m_entry.name
                           + QStringLiteral(" » est passé par la porte de « ") + entered
                           + QStringLiteral(" ». Le programme doit être corrigé."));
}

MarkedSaveOutcome SaveCall::runKeyed(bool givesKey, const std::function<QString()>& work) const
{
    // Whether a save gives back a key is its entry's to say: a save written
    // otherwise is refused before it writes anything.
    if (givesKey != m_entry.keyed)
        throw WriteRefused(QStringLiteral("Enregistrement refusé : « ") + m_entry.name
                           + (m_entry.keyed ? QStringLiteral(" » doit donner la clé de ce qu'il enregistre.")
                                            : QStringLiteral(" » ne donne aucune clé."))
                           + QStringLiteral(" Le programme doit être corrigé."));
    if (m_entry.retried)
        return runRetried([&] {
            work();
            return true;
        });
    return runMarked(work);
}

MarkedSaveOutcome SaveCall::runDeciding(const std::function<bool()>& work) const
{
    if (!m_entry.retried)
        throw WriteRefused(QStringLiteral("Enregistrement refusé : « ") + m_entry.name
                           + QStringLiteral(" » n'est pas repris après un conflit. Le programme doit être corrigé."));
    return runRetried(work);
}

MarkedSaveOutcome SaveCall::runMarked(const std::function<QString()>& work) const
{
    const auto ownDoor = [this] { requireOwnDoor(); };
    if (m_entry.marking == SaveMarking::OfWork) {
        const MarkRequest request{m_mark.isEmpty() ? LostReplyOutcome::NewMark() : m_mark, m_entry.markedAs,
                                  m_howToCheck.isEmpty() ? ServerErrorText::CheckBeforeRedoing() : m_howToCheck};
        // A mark the server already holds is a redo of work stored before
        // (its reply was lost): nothing is done again.
        if (const std::optional<MarkedSaveOutcome> before = FindSavedBefore(request.mark))
            return *before;
        return runMarkedTransaction(request, work, ownDoor);
    }
    // Inside a form's save (PendingSaveMark::InUse) the mark is the form's,
    // kept for every try of its work until a commit is told.
    PendingSaveMark* typed = PendingSaveMark::Current();
    const MarkRequest request{typed ? typed->For() : LostReplyOutcome::NewMark(), m_entry.markedAs,
                              ServerErrorText::CheckBeforeRedoing()};
    MarkedSaveOutcome outcome = runMarkedTransaction(request, work, ownDoor);
    // Stored: the form's next save, in this click or the next, is other work.
    if (typed)
        typed->Saved();
    return outcome;
}

MarkedSaveOutcome SaveCall::runRetried(const std::function<bool()>& work) const
{
    MarkedSaveOutcome outcome;
    const auto firstTry = std::chrono::steady_clock::now();
    for (int retry = 0;; ++retry) {
        if (retry > 0)
            pauseBeforeRetry(retry, m_payments);
        const auto thisTry = std::chrono::steady_clock::now();
        KVDataModule->StartTransaction();
        try {
            // The work may have ended it on the server with its last call.
            if (!work()) {
                KVDataModule->RollbackTransaction();
            } else if (KVDataModule->InTransaction()) {
                requireOwnDoor();
                KVDataModule->CommitTransaction();
            }
            outcome.retries = retry;
            return outcome;
        } catch (const AppError& error) {
            // Nothing of this try is kept: its receipt numbers go back too.
            KVDataModule->RollbackTransaction();
            OwnAbandonedSave::NoteFailure(error);
            // The node keeps refusing until the table is read again.
            ReloadYearTriggersAfter(error);
            // The next try reads what the other node's winning write left.
            CatchUpWithClusterAfter(error);
            // Unless the server committed it before the reply was lost.
            if (m_found.isRecorded && ServerErrorText::IsConnectionLost(error)) {
                LostReplyOutcome::RequireRecorded(error, m_found);
                outcome.how = MarkedSaveOutcome::How::FoundAfterLostReply;
                outcome.retries = retry;
                return outcome;
            }
            if (retry >= MoneyConflicts::RetriesAllowed(error) * m_payments
                || !withinWaitBudget(firstTry, thisTry, m_payments)) {
                // A refusal told as it stands keeps its kind (a wall's refusal).
                const AppError told = givenUp(error);
                if (told.message() == error.message() && told.serverCode() == error.serverCode())
                    throw;
                throw told;
            }
        } catch (...) {
            KVDataModule->RollbackTransaction();
            throw;
        }
    }
}
