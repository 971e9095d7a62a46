/*
 * Reports a failed fee setup save: it rolls back the open transaction first, may play a sound,
 * then shows the prefixed error.
 */
#include "fees/FeeSetupSave.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"

void ShowFeeSetupFailure(const QString& prefix, const AppError& error, QWidget* parent, bool withSound)
{
    KVDataModule->RollbackTransaction();
    if (withSound)
        PlayFailureSound();
    MessageDialogs::Error(prefix + error.message(), parent);
}
