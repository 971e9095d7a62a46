/*
 * Runs a save and turns only a duplicate-key AppError into a rollback and a refusal shown to the
 * user; any other exception is rethrown unchanged.
 */
#include "forms/DuplicateRefusal.h"
#include "data/writes/DuplicateKey.h"
#include "data/KVDataModuleU.h"
#include "forms/FormWidgets.h"

bool SaveUnlessDuplicate(const std::function<bool()>& save, const QString& refusal, MessageKind kind,
                         QWidget* parent)
{
    return SaveUnlessDuplicate(save, [&] { return refusal; }, kind, parent);
}

bool SaveUnlessDuplicate(const std::function<bool()>& save, const std::function<QString()>& refusal,
                         MessageKind kind, QWidget* parent)
{
    try {
        return save();
    } catch (const AppError& error) {
        if (!IsDuplicateKey(error))
            throw;
        KVDataModule->RollbackTransaction();
        // refusal runs after the rollback, so a check made inside it sees only committed rows.
        RefuseInput(refusal(), kind, parent);
        return false;
    }
}
