#pragma once

#include <QString>

// Where the balance lists read each student's three sums per fee (columns
// mat_eleve, id_frais, total, montant_a_verser, montant_verse): the summary
// table the year database's triggers keep, or, in a year database made before
// it, the same sums worked out from the instalment and payment rows (slower,
// the same to the cent).
namespace BalanceSummary {

// A table or a parenthesised query, to be followed by its alias.
QString Source();

// The sums from the rows themselves: total (catalogue amounts of the
// student's valid instalment rows whose instalment exists), montant_a_verser
// (their own amounts), montant_verse (paid on them through his valid
// receipts).
QString FromRows();

} // namespace BalanceSummary
