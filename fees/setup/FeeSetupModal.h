#pragma once

#include <functional>

class QDialog;

// How the fee set-up forms show the dialogs they open (the creation form from
// the catalogue, the instalment dialog from the creation form...). By default
// a dialog runs its own event loop; tests put a handler in place that acts on
// the dialog, as a user would, and returns.
int ShowFeeSetupModal(QDialog& dialog);

using FeeSetupModalHandler = std::function<int(QDialog& dialog)>;
// An empty handler restores the default.
void SetFeeSetupModalHandler(FeeSetupModalHandler handler);
