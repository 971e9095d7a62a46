#pragma once

#include "support/WriteFixtures.h"

#include <map>

namespace WriteFixtures {

// The writes of the structure forms (languages, sections, levels, classes,
// rooms, exams, series, banks), of the fee catalogue, of the reduction
// reasons and of the expense headings: each created, changed and deleted
// while another desk changes what it relies on.
std::map<Write, WriteFixture> StructureFixtures();

} // namespace WriteFixtures
