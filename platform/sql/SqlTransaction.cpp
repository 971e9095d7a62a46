/*
 * Begins, commits and rolls back the transaction of a named connection through the driver. It
 * closes the connection's WriteWall before a begin or a rollback and after a confirmed commit.
 * Begin tries once more on a reopened session when the first attempt lost the connection quickly.
 * Commit never retries, since the server may already have committed. Listeners registered by
 * OnCommitted run in registration order after each confirmed commit, on any connection.
 */
#include "platform/sql/SqlTransaction.h"

#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/ServerWait.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/WriteWall.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <vector>

namespace {

// EnsureOpen reopens a closed connection with its session settings; false then asks Qt for the
// handle without opening it again.
QSqlDatabase openDatabase(const QString& connectionName)
{
    SqlRunner::EnsureOpen(connectionName);
    return QSqlDatabase::database(connectionName, false);
}

std::vector<std::function<void()>>& commitListeners()
{
    // One list for the whole program, built on first use and shared by every connection.
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

void noteCommitted()
{
    for (const std::function<void()>& listener : commitListeners())
        listener();
}

} // namespace

void SqlTransaction::OnCommitted(std::function<void()> listener)
{
    commitListeners().push_back(std::move(listener));
}

void SqlTransaction::Begin(const QString& connectionName)
{
    const ServerWait waiting;
    QElapsedTimer waited;
    waited.start();
    // A new transaction has entered no door yet.
    WriteWall::Close(connectionName);
    QSqlDatabase db = openDatabase(connectionName);
    if (db.transaction())
        return;
    const AppError error = SqlRunner::Failure(db.lastError());
    if (!ServerErrorText::IsConnectionLost(error))
        throw error;
    // Closing the lost session makes the next openDatabase open a fresh one and run its settings
    // again.
    db.close();
    // Nothing was begun; but a server that kept silent is not waited for twice.
    if (waited.hasExpired(SqlRunner::SilentServerMs))
        throw ServerErrorText::LostConnectionRestated(
            error, ServerErrorText::NotAnswering(SqlRunner::HostPort(connectionName)));
    db = openDatabase(connectionName);
    if (!db.transaction())
        throw SqlRunner::Failure(db.lastError());
}

void SqlTransaction::Commit(const QString& connectionName)
{
    const ServerWait waiting;
    QElapsedTimer waited;
    waited.start();
    // Taken without EnsureOpen: the transaction belongs to the session that began it, and a new
    // session would have nothing to commit.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (db.commit()) {
        WriteWall::Close(connectionName);
        noteCommitted();
        return;
    }
    const AppError error = SqlRunner::Failure(db.lastError());
    if (!ServerErrorText::IsConnectionLost(error))
        throw error;
    db.close();
    const QString committing = ServerErrorText::ConnectionLostWhileCommitting();
    throw ServerErrorText::LostConnectionRestated(
        error, waited.hasExpired(SqlRunner::SilentServerMs)
                   ? ServerErrorText::Silent(SqlRunner::HostPort(connectionName)) + QLatin1Char(' ') + committing
                   : committing);
}

void SqlTransaction::Rollback(const QString& connectionName)
{
    const ServerWait waiting;
    WriteWall::Close(connectionName);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // Checked first so that a closed connection is not opened only to roll back nothing; the
    // rollback's own result is not examined.
    if (db.isValid() && db.isOpen())
        db.rollback();
}
