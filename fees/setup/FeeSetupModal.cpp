#include "fees/setup/FeeSetupModal.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QDialog>

namespace {

FeeSetupModalHandler& currentHandler()
{
    static FeeSetupModalHandler handler;
    return handler;
}

} // namespace

int ShowFeeSetupModal(QDialog& dialog)
{
    // A copy: the handler may open further dialogs, which call back in here.
    const FeeSetupModalHandler handler = currentHandler();
    UnsavedWorkGuard::Watch(&dialog);
    return handler ? handler(dialog) : dialog.exec();
}

void SetFeeSetupModalHandler(FeeSetupModalHandler handler)
{
    currentHandler() = std::move(handler);
}
