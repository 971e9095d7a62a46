#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Where the balance lists and the payment form's totals read each student's
// three sums per fee (columns mat_eleve, id_frais, total, montant_a_verser,
// montant_verse): the summary table the year database's triggers keep.
namespace BalanceSummary {

inline const QString Table = QStringLiteral("solde_eleve_frais");

// What the summary holds, worked out from the rows themselves: total (catalogue amounts of the
// student's valid instalment rows whose instalment exists), montant_a_verser
// (their own amounts), montant_verse (paid on them through his valid
// receipts).
QString FromRows();

// What was paid on each instalment row worked out from its payment rows, as
// verse_tranche_eleve keeps it (columns id_tranche_eleve, verse,
// verse_par_lui): what the ledger audit compares the kept sums with.
QString PaidPerRowFromRows();

// A student's totals on the listed fees (an empty list: every fee) read from
// his summary rows, the same to the cent as the statements that read his
// instalment and payment rows (TotalDejaverserSql, ReductionSumsSql) and with
// their shapes: a scalar subquery, and a derived table of one row giving
// REDUCTION_STANDARD and REDUCTION_ELEVE. Each appends its values to `values`
// in placeholder order.
QString PaidSql(const QString& matricule, const QList<int>& ids, QVariantList& values);
QString ReductionSumsSql(const QString& matricule, const QList<int>& ids, QVariantList& values);

} // namespace BalanceSummary
