#pragma once

#include "students/exams/CandidaturesExamen.h"
#include "support/WriteFixtures.h"

#include <map>

// The fixtures of the accounts', settings' and students' writes, merged into
// WriteFixtures::All().
namespace WriteFixtures {

std::map<Write, WriteFixture> AdminWriteFixtures();
std::map<Write, WriteFixture> StudentWriteFixtures();

// E001 entered for exam 1 (BEPC), series 1 (Générale), with its card as the
// list of candidates shows it.
CandidaturesExamen::Candidature EnteredCandidate(const YearSql& year);

} // namespace WriteFixtures
