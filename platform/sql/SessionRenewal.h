#pragma once

#include <QString>

#include <chrono>

// Ends a connection's session and opens a new one with its session settings
// (outside a transaction): what the server kept for the old session alone,
// its prepared statements and the stored routines it had read, is read
// afresh by the next statement. Beside the rest of the sessions' handling,
// in SqlRunner.cpp.
void RenewSession(const QString& connectionName);

// Ends the sessions the connection lost on its server (a reply lost on the
// way, the client's time-out, a cut network), from a new session of the same
// account, and waits until none of them runs any more: a commit such a
// session had sent is then done or undone for good, and what is read next is
// final. A server started again since holds none of them. False when one
// still runs after `within`; raises AppError when the server cannot be asked.
bool EndLostSessions(const QString& connectionName, std::chrono::milliseconds within);
