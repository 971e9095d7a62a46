#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QString>

#include <functional>

class QWidget;

// Runs a save in the data module's one transaction and commits it. On an
// AppError the transaction is rolled back, the failure sound plays and the
// message errorPrefix + the error's text is shown; the result is then false.
bool SaveInTransaction(const std::function<void()>& save, const QString& errorPrefix,
                       QWidget* parent, MessageKind kind = MessageKind::Error);
