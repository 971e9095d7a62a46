#pragma once

#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"

class QWidget;

// Opens a menu command's form: `prepare` builds it and loads its lists, and
// returns it (a pointer or a std::unique_ptr). A form whose lists cannot be
// read is not shown: the user reads why.
template <typename Prepare>
void OpenPreparedForm(QWidget* owner, const Prepare& prepare)
{
    decltype(prepare()) form{};
    try {
        form = prepare();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), owner);
        return;
    }
    if (form)
        ShowModal(*form);
}
