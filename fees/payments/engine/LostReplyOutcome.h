#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class AppError;

// What the server holds of payment work whose reply was lost: the connection
// cut after the work's commit (or the call that commits it) was sent, so the
// server may have committed it or not. The work wrote a mark of its own in
// its transaction (a receipt's recu.marque, a cancellation's
// recu.marque_annulation); the questions below look for it on a new session.
// A lost session's transaction the server still runs holds its rows: they
// are read with a lock, so that the answer waits for its end (within the
// server's lock wait; beyond, the question raises).
namespace LostReplyOutcome {

// The receipt numbers written under these marks, by mark.
QHash<QString, QString> ReceiptsMarked(const QStringList& marks);
// Whether the receipt was cancelled by the cancellation of this mark.
bool CancellationMarked(const QString& numeroRecu, const QString& mark);
// A new mark for a cancellation: drawn by the workstation, unique.
QString NewMark();

// How a save finds out what the server holds after a lost reply: whether its
// mark is there, and what the user checks when the server cannot say.
struct Check {
    std::function<bool()> isRecorded;
    QString howToCheck;
};

// After a lost reply: returns when the server holds the work; raises the
// message that nothing was recorded when it does not, or that the user must
// check (and how) when the server cannot say.
void RequireRecorded(const AppError& lost, const Check& check);

} // namespace LostReplyOutcome
