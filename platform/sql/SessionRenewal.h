#pragma once

#include <QString>

// Ends a connection's session and opens a new one with its session settings
// (outside a transaction): what the server kept for the old session alone,
// its prepared statements and the stored routines it had read, is read
// afresh by the next statement. Beside the rest of the sessions' handling,
// in SqlRunner.cpp.
void RenewSession(const QString& connectionName);
