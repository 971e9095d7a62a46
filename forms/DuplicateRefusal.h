#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QString>

#include <functional>

class QWidget;

// Runs a save that a unique key guards (a name the form keeps unique, a fee
// on a level, a candidacy) and gives its result. When the database refuses it
// because another workstation stored the same first, the save is rolled
// back, the user gets the form's own refusal, as if its check had seen that
// row, and the result is false. Other errors go on to the caller.
bool SaveUnlessDuplicate(const std::function<bool()>& save, const QString& refusal, MessageKind kind,
                         QWidget* parent);
// The same where the refusal depends on which key refused (a code or a
// label): `refusal` runs after the rollback, when the form's check sees the
// other workstation's row.
bool SaveUnlessDuplicate(const std::function<bool()>& save, const std::function<QString()>& refusal,
                         MessageKind kind, QWidget* parent);
