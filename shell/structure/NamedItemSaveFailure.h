#pragma once

#include "forms/FormSave.h"

#include <QString>

#include <functional>

class EditedFields;
class QWidget;

// How the dialogs that create or rename a named item of the structure (an
// exam, a series) tell a failed save: the cause after the generic prefix, in
// a plain box; another workstation's item of the same name, stored first or
// at the same instant, in the dialog's own words (`taken`), an error. A
// modification (`edited` given) over another workstation's change shows the
// item as stored now (`refill`), the user's typing kept.
FormSaveFailure NamedItemSaveFailure(QWidget* dialog, const QString& taken, EditedFields* edited,
                                     std::function<void()> refill);
