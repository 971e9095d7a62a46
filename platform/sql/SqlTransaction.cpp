#include "platform/sql/SqlTransaction.h"

#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

QSqlDatabase openDatabase(const QString& connectionName)
{
    SqlRunner::EnsureOpen(connectionName);
    return QSqlDatabase::database(connectionName, false);
}

} // namespace

void SqlTransaction::Begin(const QString& connectionName)
{
    QSqlDatabase db = openDatabase(connectionName);
    if (db.transaction())
        return;
    const AppError error = SqlRunner::Failure(db.lastError());
    if (!ServerErrorText::IsConnectionLost(error))
        throw error;
    db.close();
    db = openDatabase(connectionName);
    if (!db.transaction())
        throw SqlRunner::Failure(db.lastError());
}

void SqlTransaction::Commit(const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (db.commit())
        return;
    const AppError error = SqlRunner::Failure(db.lastError());
    if (!ServerErrorText::IsConnectionLost(error))
        throw error;
    db.close();
    QString message = error.message();
    message.replace(ServerErrorText::ConnectionLost(), ServerErrorText::ConnectionLostWhileCommitting());
    throw AppError(message, error.serverCode());
}

void SqlTransaction::Rollback(const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (db.isValid() && db.isOpen())
        db.rollback();
}
