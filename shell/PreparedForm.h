#pragma once

#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"

#include <memory>
#include <type_traits>

class QWidget;

// Opens a menu command's form: `prepare` builds it and loads its lists, and
// returns it in a std::unique_ptr (null when it is not to be shown). The
// command owns the form and deletes it once its modal loop ends, so no form
// opened here may delete itself on close. A form whose lists cannot be read
// is not shown: the user reads why.
template <typename Prepare>
void OpenPreparedForm(QWidget* owner, const Prepare& prepare)
{
    using Form = decltype(prepare());
    static_assert(std::is_same_v<Form, std::unique_ptr<typename Form::element_type>>,
                  "a menu command owns the form it opens");
    Form form;
    try {
        form = prepare();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), owner);
        return;
    }
    if (form)
        ShowModal(*form);
}
