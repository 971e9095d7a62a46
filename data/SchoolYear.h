#pragma once

#include <QString>

// A school-year code is two four-digit years joined by a slash (2011/2012).
bool IsSchoolYearCode(const QString& code);

// "bd_" followed by the code with "/" replaced by "_" (bd_2011_2012). The code
// is checked first: it is the only text that ever becomes an identifier in SQL,
// so anything but a year code raises AppError.
QString YearDatabaseName(const QString& code);
