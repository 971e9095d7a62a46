#pragma once

#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// A save's writes are made inside the transaction it opened, or not at all.
//
// A server may end a transaction on its own: a node of a cluster rolls back
// the one that lost a conflict with another node's write. Should it fail to
// say so at the next statement, each later statement of the save would be
// committed alone (his paid total raised without its receipt, a receipt
// numbered outside the numbering lock). So each write of a save carries
// TransactionGuard::Condition, which holds only inside a transaction, and the
// save checks with RequireWritten that the write changed what it had to.
namespace TransactionGuard {

// The condition a guarded write adds to its WHERE clause.
inline const QString Condition = QStringLiteral("@@in_transaction = 1");

// The server's deadlock number: a transaction it ended is a conflict, tried
// again whole by the saves that retry one.
constexpr int EndedByServer = ServerErrorText::Deadlock;

// Raises that conflict.
[[noreturn]] inline void ThrowEnded()
{
    throw AppError(QStringLiteral("La transaction a été interrompue par le serveur : l'opération est à refaire."),
                   EndedByServer);
}

// Raises it when a guarded write changed fewer rows than expected.
inline void RequireWritten(const SqlResult& written, int expectedRows = 1)
{
    if (written.rowsAffected < expectedRows)
        ThrowEnded();
}

} // namespace TransactionGuard
