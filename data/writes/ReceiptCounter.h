#pragma once

#include <QString>

// The year's receipt counter (compteur_recu): the last number given, which
// the numbering procedures move on under their lock. A save that deletes
// receipts carries it past their numbers, so that none is given again; no
// statement of the program sets it back.
namespace ReceiptCounter {

inline const QString Table = QStringLiteral("compteur_recu");

// Carries the counter past `highest` (made when the year has none yet, as an
// earlier version's year before its first payment), never back.
void CarryPast(int highest);

// The one statement CarryPast sends: a door opens the counter to a save's own
// statements through it alone.
QString CarryPastStatement();

} // namespace ReceiptCounter
