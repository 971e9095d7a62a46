#pragma once

#include <QString>

#include <functional>

class AppError;

// What the server holds of work whose reply was lost: the connection cut
// after the work's commit (or the call that commits it) was sent, so the
// server may have committed it or not. The work wrote a mark of its own in
// its transaction (a receipt's recu.marque, a cancellation's
// recu.marque_annulation, any other save's SaveMark); the saves look for it
// on a new session before the user is told anything. A lost session's
// transaction the server still runs holds its rows: they are read with a
// lock, so that the answer waits for its end (within the server's lock wait;
// beyond, the question raises).
namespace LostReplyOutcome {

// A new mark: drawn by the workstation, unique.
QString NewMark();

// How a save finds out what the server holds after a lost reply: whether its
// mark is there, and what the user checks when the server cannot say.
struct Check {
    std::function<bool()> isRecorded;
    QString howToCheck;
    // Whether the work failed before it sent what commits it: then the
    // server keeps nothing of it, whatever else it was sent, and nothing
    // needs asking (none: the work may always have been committed).
    std::function<bool()> commitNotSent = {};
};

// After a lost reply: returns when the server holds the work; raises the
// message that nothing was recorded when it does not or the work never sent
// its commit, or that the work may
// have been recorded and the user must check (and how) when the server
// cannot say.
void RequireRecorded(const AppError& lost, const Check& check);

// What the user reads when the server holds work whose reply was lost:
// `recorded` says what it holds ("l'élève a bien été enregistré sous le
// matricule 05A011.").
QString RecordedDespiteLostReply(const QString& recorded);

// What the user reads when he does again work the server already holds (its
// reply was lost, and he could not be told then): `recorded` as above. It is
// not done a second time.
QString RecordedBefore(const QString& recorded);

} // namespace LostReplyOutcome
