#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A student's totals on a set of fees, as the payment forms show and check
// them. Fee lists are texts "3, 5, 8"; an empty list means every fee. Sums
// count only valid receipts; each total is 0 when there is nothing to sum.
// Every reduction figure is standard instalment amounts minus the student's
// own (which already carry his reductions): reduction_frais.montant is never
// subtracted again. A failure raises AppError behind "Une erreur est survenue :".

// The catalogue amounts of the listed fees validly linked to the level.
double TotalAverser(const QString& CodeNiveau, const QString& ListeIdFrais);
// What the student's valid receipts paid on his instalment rows of the listed
// fees, whatever the state of those rows.
double TotalDejaverser(const QString& Matricule, const QString& ListeIdFrais);
// TotalDejaverser summed over the students of a group.
double TotalDejaverserGroupe(int IdGroupeEleve, const QString& ListeIdFrais);
// Paid on one fee through valid receipts on valid instalment rows, leaving out
// one receipt when NumeroRecuExclu is not empty.
double TotalDejaverserFrais(const QString& Matricule, int IdFrais, const QString& NumeroRecuExclu);
// The student's reduction over his valid instalment rows of the listed fees
// validly linked to his level.
double ReductionListeFrais(const QString& Matricule, const QString& ListeIdFrais);
// The same for one fee; Motif receives the reason of his reduction row on it
// (empty when none).
double ReductionFrais(const QString& Matricule, int IdFrais, QString& Motif);

// What the student still owes, as the good-standing test counts it (his
// valid instalment rows, net of his reductions, minus what valid receipts
// paid on them): on all his fees, and on those outside the listed ones (0
// for an empty list, which lists every fee).
struct ResteDu {
    Cents tousSesFrais = 0;
    Cents horsListe = 0;
};
ResteDu ResteDuSurSesFrais(const QString& Matricule, const QString& ListeIdFrais);

// The statements behind these totals, as scalar subqueries that a larger
// statement may embed (a payment reads them all at once under the student's
// lock). Each appends its values to `values` in placeholder order; an empty
// id list means every fee.
// The catalogue amounts on a level; levelSql is our own SQL giving the level
// code (a placeholder whose value the caller has appended, or a subquery).
QString TotalAverserSql(const QString& levelSql, const QList<int>& ids, QVariantList& values);
QString TotalDejaverserSql(const QString& matricule, const QList<int>& ids, QVariantList& values);
// The two sums of a reduction in one pass over the student's rows: a derived
// table of one row, REDUCTION_STANDARD (the standard instalment amounts) and
// REDUCTION_ELEVE (his own), to be given an alias in a FROM clause.
QString ReductionSumsSql(const QString& matricule, const QList<int>& ids, QVariantList& values);
// Standard minus own; 0 when either sum is missing (no row).
Cents ReductionFromSums(const QVariant& standard, const QVariant& own);
