#pragma once

#include <QString>

class AppError;

// The conflicts a money save meets with another desk's, after which it is
// tried again whole (see SaveCall), and what the cashier reads when it gives up.
namespace MoneyConflicts {

// A save that kept waiting for another workstation until its bound.
extern const QString OtherWorkstation;

// How the numbering reports a receipt number given meanwhile (with the
// server's duplicate-key number, 1062): two nodes of a cluster may number at
// the same moment, each under its own lock.
QString ReceiptNumberTaken(const QString& numero);

// Whether the server refused a receipt because its number had been given
// meanwhile (told in ReceiptNumberTaken's words): a conflict to try again
// whole, not a failure. No other duplicate is.
bool IsReceiptNumberTaken(const AppError& error);

// How many tries an error allows: none for a failure, some for a conflict.
int RetriesAllowed(const AppError& error);

} // namespace MoneyConflicts
