/*
 * Ends a failed fee set-up save: the rollback comes first, then the optional sound, then the
 * prefixed message.
 */
#include "forms/FeeSetupSave.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

void ShowFeeSetupFailure(const QString& prefix, const AppError& error, QWidget* parent, bool withSound)
{
    KVDataModule->RollbackTransaction();
    if (withSound)
        PlayFailureSound();
    MessageDialogs::Error(prefix + error.message(), parent);
}
