#pragma once

#include <functional>

class QDialog;

// How forms show another form modally. By default a form runs its own event
// loop; tests put their own hand in place, which acts on the form and returns.
// Documents are previewed and printed through the report layer's own hooks.

int ShowModal(QDialog& form);

using ModalFormHandler = std::function<int(QDialog& form)>;
// An empty handler restores the default.
void SetModalFormHandler(ModalFormHandler handler);
