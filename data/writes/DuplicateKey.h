#pragma once

#include "platform/sql/AppError.h"

// A statement refused by a unique key of the year database: another
// workstation stored the same row or the same name first (or at the same
// instant, which no check read before the save can see).
bool IsDuplicateKey(const AppError& error);
