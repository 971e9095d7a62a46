#include "forms/TransactionalSave.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

bool SaveInTransaction(const std::function<void()>& save, const QString& errorPrefix,
                       QWidget* parent, MessageKind kind)
{
    const auto fail = [&](const AppError& error) {
        PlayFailureSound();
        MessageDialogs::Show(kind, errorPrefix + error.message(), MessageButtons::Ok, parent);
        return false;
    };
    try {
        KVDataModule->StartTransaction();
    } catch (const AppError& error) {
        // A transaction already open is not ours to roll back.
        return fail(error);
    }
    try {
        save();
        KVDataModule->CommitTransaction();
        return true;
    } catch (const AppError& error) {
        KVDataModule->RollbackTransaction();
        return fail(error);
    }
}
