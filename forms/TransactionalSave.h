#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QString>

#include <functional>

class QWidget;

// Runs a save in the data module's one transaction and commits it. On any
// error the transaction is rolled back; for an AppError (or another standard
// exception) the failure sound plays and the message errorPrefix + the
// error's text is shown, and the result is false. A RecordChangedElsewhere,
// once rolled back, goes on to the caller, whose form shows the stored record
// (see EditedFields).
bool SaveInTransaction(const std::function<void()>& save, const QString& errorPrefix,
                       QWidget* parent, MessageKind kind = MessageKind::Error);
// The same for a save that a unique key guards (a new login): when another
// workstation stored the same row first, or at the same instant, the key's
// refusal (IsDuplicateKey) shows the form's own `refusal` alone, as its check
// before the save would have said it, not after errorPrefix.
bool SaveInTransactionUnlessDuplicate(const std::function<void()>& save, const QString& errorPrefix,
                                      const QString& refusal, QWidget* parent,
                                      MessageKind kind = MessageKind::Error);
