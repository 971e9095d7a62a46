#pragma once

#include <QString>

#include <functional>

// The transaction of a named connection, begun, committed and rolled back
// through the driver. Failures come out as SqlRunner's, French first.
class SqlTransaction {
public:
    // Nothing is held yet: a session found lost is reopened (with its
    // settings) and the transaction begun on the new one.
    static void Begin(const QString& connectionName);
    // A commit that loses the session cannot tell whether the server
    // committed: the message says so, and the connection is reopened by its
    // next use. Any other failure leaves the transaction open for the
    // caller's rollback.
    static void Commit(const QString& connectionName);
    // Harmless when none is open or the session is gone (the server rolled
    // it back then).
    static void Rollback(const QString& connectionName);

    // Whoever shows work that a commit makes safe (a form's typed work)
    // listens here: each listener runs after every commit the server
    // confirmed, on any connection.
    static void OnCommitted(std::function<void()> listener);
};
