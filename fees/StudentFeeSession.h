#pragma once

#include "fees/FeeSetupSession.h"
#include "students/StudentSession.h"

// The fee forms opened from a student list read the same user context as the
// list itself.
FeeSetupSession FeeSetupSessionOfStudent(const StudentSession& session);
