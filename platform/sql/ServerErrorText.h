#pragma once

#include <QString>

class AppError;

// What the user reads when the database server fails: a French sentence that
// says what happened, then, for a failure nobody foresaw, the server's own
// text (English on most servers), which the school's technician needs. A
// known cause (a lost connection, a lock wait, a value a unique key already
// holds) is told in French alone.
namespace ServerErrorText {

// The server's session is gone (restarted, connection killed, idle past the
// server's wait_timeout, network cut): the server rolled back whatever
// transaction it held.
bool IsConnectionLost(int code);
bool IsConnectionLost(const AppError& error);
// A connection being opened found no server to talk to: no route, nothing
// listening, unknown host, or a server that took the connection and never
// answered.
bool IsUnreachable(int code);
// Another session held a row the statement needed until the server gave up
// waiting (lock-wait time-out), or chose this one to break a deadlock.
bool IsRecordHeld(int code);
// A write refused because the server could not read a trigger of the table:
// on a cluster node, the load of the table's triggers broken off by another
// node's conflicting write, the table then kept in the server's cache so.
bool IsTriggerLoadBroken(const AppError& error);
// A table a trigger's routine writes, said not to exist (1146) though the
// year has it, or one of the year's procedures said not to exist (1305): the
// session's own copy of a stored routine lost the tables of the triggers its
// statement fires, or the routine itself, when its first run was killed
// while it read them (on a cluster, by another node's conflicting write).
// The session keeps that copy, and the refusal, until it ends. Either comes
// before the routine's commit, so the server kept nothing of that statement.
bool IsSessionRoutineLost(const AppError& error);

// The server's code when it ended a transaction that waited on another's
// locks while the other waited on its own (on a cluster, also when another
// node's write won): nothing of it was kept, and it may be tried again.
inline constexpr int Deadlock = 1213;
// The server's code when a statement waited its whole time-out for a lock
// another transaction holds: the statement is undone, its transaction kept.
inline constexpr int LockWaitTimeout = 1205;
// The server's code when a unique key refused the value: another row holds it
// already (stored at another workstation, perhaps at the same instant).
inline constexpr int DuplicateEntry = 1062;
// What the user reads then: the value already stored, named in French; the
// server's "Duplicate entry 'MX0001' for key 'PRIMARY'" is never shown.
QString AlreadyStored(const QString& serverText);

// A server that cannot be reached at hostPort ("host:port").
QString Unreachable(const QString& hostPort);
// A server that stopped answering: it was reached but no answer came in time.
QString NotAnswering(const QString& hostPort);
// The same, without saying what became of the work (the server may have done it).
QString Silent(const QString& hostPort);
// Whether a failure says the server stopped answering.
bool SaysNotAnswering(const AppError& error);
// A failure's text with NotAnswering's sentence saying that nothing was
// recorded, once that is known (the work had not sent what commits it).
QString NothingKeptAfterSilence(const QString& text);
// The connection lost inside a transaction, or lost again after reopening.
QString ConnectionLost();
// The connection lost while a transaction was being committed: the server
// may have committed it before the answer was lost.
QString ConnectionLostWhileCommitting();
// A write sent outside a transaction whose reply never came back: the server
// may have done it. It is not sent again; the user checks first.
QString ReplyLost();
// Whether a message says the work may have been recorded (its outcome unknown).
bool SaysMaybeRecorded(const QString& text);
// The message as the user reads it: one that says the work may have been
// recorded never also says it was cancelled, whatever heading a form put
// before the server's failure ("Une erreur est survenue. Opération
// annulée."); any other message is left as it is.
QString WithoutCancellationClaim(const QString& text);
// The sentence that ends a message about work the server may have done.
QString CheckBeforeRedoing();
// Another workstation holds the record.
QString RecordHeld();
// The server ended a statement that ran past its own time limit.
QString TooLong();

// The French sentence for a statement's failure, the server's text after it;
// a lock wait, a deadlock, a statement that ran too long, a connection lost
// or a value already stored, which the sentence says whole, without it.
QString ForStatement(int code, const QString& serverText);
// The same for a connection being opened to hostPort: a server that cannot be
// reached is said so (whole when the session was lost on the way); a refused
// login or an unknown database is a refusal.
QString ForConnecting(int code, const QString& serverText, const QString& hostPort);

// The lost connection's failure with `sentence` where it said that nothing of
// the operation was kept (a server that stopped answering, a reply lost): the
// server's code stays.
AppError LostConnectionRestated(const AppError& lost, const QString& sentence);

// The French sentence first, then the server's text on its own line.
QString FrenchFirst(const QString& sentence, const QString& serverText);

} // namespace ServerErrorText
