#pragma once

#include <QString>
#include <QTime>

class AppError;

// A save this workstation gave up because the server stopped answering in
// its middle: the server keeps that session's transaction, and its locks,
// until its idle-transaction limit ends it. A lock wait met meanwhile may be
// that save's own lock, and is not blamed on another workstation.
namespace OwnAbandonedSave {

// Notes a save's failure: one that says the server stopped answering, the
// work not yet sent to be committed, leaves its transaction on the server,
// which frees its locks the idle-transaction limit after the last statement
// the year connection sent. Called before anything else is sent on it.
void NoteFailure(const AppError& error);

// Whether a failure is a lock wait met while the server may still hold this
// workstation's own abandoned save.
bool MayHold(const AppError& error);

// The lock wait's message with `blamed` (the sentence that blamed another
// workstation) replaced by Told, with when the server frees the lock.
AppError Restated(const AppError& error, const QString& blamed);

// What a save is told instead of another workstation's lock, when the
// server frees this workstation's own lock at `freed`.
QString Told(const QTime& freed);

} // namespace OwnAbandonedSave
