#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QString>

// Writes a student's standing after a change to what he owes or has paid:
// en_regle '1' or '0' as given (both ways) and montant_verse moved by the
// amount of the receipt recorded (positive) or cancelled (negative). Runs
// inside the caller's transaction, and raises the conflict of a transaction
// the server ended (data/TransactionGuard.h) when the row did not change:
// the amount is never nonzero, and the student's row was locked first.
void SetStudentStanding(const QString& matricule, bool enRegle, Cents montantVerseChange);

// The same, with en_regle given by the good-standing test
// (TCEleve::IsEnRegle) on his rows as this transaction leaves them, asked by
// the update itself rather than by a statement of its own.
void SetStudentStandingFromRows(const QString& matricule, Cents montantVerseChange);
