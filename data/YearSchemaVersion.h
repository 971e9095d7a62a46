#pragma once

#include <QString>

class SqlRunner;

// The shape of a year database, as db/year.sql records it in its function
// version_schema(). The program reads a year only in the shape it was
// written for: an older year (or one made before the version was recorded)
// is refused until tools/upgrade-year.sh has brought it up to date, a newer
// one until this workstation's program is updated.
namespace YearSchemaVersion {

// The version db/year.sql gives today, which the program needs.
constexpr int Required = 6;

// The version the year database of the connection holds; 0 when it records none.
int Of(const SqlRunner& year);

// Empty when the year may be opened; else what the user is told: for an
// older year the command that brings it up to date, for a newer one that
// this workstation's program must be updated.
QString Refusal(const SqlRunner& year, const QString& yearCode);

} // namespace YearSchemaVersion
