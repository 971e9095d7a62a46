#pragma once

#include "platform/sql/AppError.h"

// A save refused because another workstation changed the record since the
// form read it: nothing was written, and the form shows the stored record
// again before anything is saved over it.
class RecordChangedElsewhere : public AppError {
public:
    using AppError::AppError;
};
