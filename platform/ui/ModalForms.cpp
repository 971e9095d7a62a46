#include "platform/ui/ModalForms.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QDialog>

namespace {

ModalFormHandler& formHandler()
{
    static ModalFormHandler handler;
    return handler;
}

} // namespace

int ShowModal(QDialog& form)
{
    // A copy: the handler may show a nested form, which calls here again.
    const ModalFormHandler handler = formHandler();
    UnsavedWorkGuard::Watch(&form);
    return handler ? handler(form) : form.exec();
}

void SetModalFormHandler(ModalFormHandler handler)
{
    formHandler() = std::move(handler);
}
