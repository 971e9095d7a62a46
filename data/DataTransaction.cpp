#include "data/DataTransaction.h"
#include "data/KVDataModuleU.h"

void RunInTransaction(const std::function<void()>& work)
{
    KVDataModule->StartTransaction();
    try {
        work();
        KVDataModule->CommitTransaction();
    } catch (...) {
        KVDataModule->RollbackTransaction();
        throw;
    }
}
