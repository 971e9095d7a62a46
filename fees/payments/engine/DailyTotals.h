#pragma once

#include <QDate>

// The money of one calendar day, for the in/out statement. A failure raises
// AppError behind "Operation annuléé. Une erreur est survenue :".

// What the allocation rows of the day's valid receipts received (an amount
// left unallotted is not counted); with the flag, only receipts of students
// who are neither excluded nor suspended.
double TotalEntreesParDate(bool ElevesNonExclusSeulement, const QDate& Date);

// What the expense lines of the day's expenses spent.
double TotalSortiesParDate(const QDate& Date);
