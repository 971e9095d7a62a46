#pragma once

#include "platform/sql/AppError.h"

// A save the program's rules refuse (an account change that would leave a
// right nobody could give again, a clerk widening his own collection
// authorisations alone, an account suspended or a right or fee withdrawn
// since the login): nothing failed and nothing was written. A form tells
// it alone, as a warning, never under a failure's heading.
class RuleRefusal : public AppError {
public:
    explicit RuleRefusal(const QString& message) : AppError(message) {}
};
