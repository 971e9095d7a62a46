#pragma once

#include <QDate>
#include <QMap>

// The money of each calendar day, for the in/out statement. A failure raises
// AppError behind "Operation annuléé. Une erreur est survenue :".

// What the allocation rows of the day's valid receipts received (an amount
// left unallotted is not counted); with the flag, only receipts of students
// who are neither excluded nor suspended.
double TotalEntreesParDate(bool ElevesNonExclusSeulement, const QDate& Date);

// What the expense lines of the day's expenses spent.
double TotalSortiesParDate(const QDate& Date);

// The same totals for every day from debut to fin (both included), each read
// in one statement: the days holding money, by date (a period of years reads
// its rows once, not one statement per day).
QMap<QDate, double> TotalEntreesParJour(bool ElevesNonExclusSeulement, const QDate& debut, const QDate& fin);
QMap<QDate, double> TotalSortiesParJour(const QDate& debut, const QDate& fin);
