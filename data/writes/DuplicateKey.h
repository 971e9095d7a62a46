#pragma once

#include "platform/sql/AppError.h"

// A statement refused by a unique key of the year database: another
// workstation stored the same row or the same name first (or at the same
// instant, which no check read before the save can see).
bool IsDuplicateKey(const AppError& error);

// The form's own refusal of a row another workstation stored first, found by
// the save's check or by the unique key: told as the key's refusal, so that
// the form shows it alone, as its check before the save would have.
AppError DuplicateRefusal(const QString& message);
