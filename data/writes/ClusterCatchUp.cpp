#include "data/writes/ClusterCatchUp.h"
#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"
#include "platform/sql/AppError.h"

bool CatchUpWithClusterAfter(const AppError& error)
{
    if (error.serverCode() != TransactionGuard::EndedByServer || KVDataModule->InTransaction())
        return false;
    try {
        // For this read alone: the session's other reads do not wait.
        KVDataModule->Year().run(QStringLiteral("SET STATEMENT wsrep_sync_wait = 1 FOR SELECT 1 AS applied"));
        return true;
    } catch (const AppError&) {
        // The next try reads what the node holds, and its write still meets
        // the conflict if the node was behind.
        return false;
    }
}
