#pragma once

#include "data/writes/WriteCatalogue.h"

// The writes that store a record's name or code as the user typed it: a
// level, a class, a section, a language, a room, a bank, a series, an exam,
// a fee, a reduction reason, an expense category, a charge, a group, a
// student, an account. Each declares at its door the texts it stores
// (GuardedWrite::Named), which must show as typed. A former student's
// re-enrolment is not among them: it copies names stored in an earlier year,
// which nobody types there.
namespace NamedRecordWrites {

bool StoresName(Write write);

} // namespace NamedRecordWrites
