#pragma once

#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "platform/ModalForms.h"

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
