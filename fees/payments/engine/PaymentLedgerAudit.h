#pragma once

#include <QString>
#include <QStringList>

// Checks that the payment records of the year chosen at login hold together:
// - receipt numbers NNNNN/YY run from 00001 without gap or repeat;
// - every valid receipt's allocation rows equal its fee lines, and its amount
//   is those rows plus an unallotted excess that is never negative, an excess
//   only once the instalments of its fees were paid up by it and earlier
//   valid receipts;
// - no instalment row received more than its amount from valid receipts, and
//   what was paid on each, as the triggers keep it, is what its payment rows
//   give;
// - every student's montant_verse is the sum of his valid receipts and his
//   en_regle follows the good-standing test.
// When every receipt was taken for one same list of fees (after a soak of the
// payment routines, or on a generated year), it also checks what each valid
// receipt printed against its own student's fees: its "already paid" is what
// his earlier valid receipts allotted to those fees, its net the catalogue
// amounts of those he takes, its balance that net less his reduction, paid
// before and paid now, never negative, and its other fees what he still owed
// on his fees outside the list.
class PaymentLedgerAudit {
public:
    // One French sentence per fault found; empty when everything holds.
    static QStringList Run(const QString& annee, const QString& listeIdFraisCommune = QString());

private:
    static void checkNumbering(const QString& annee, QStringList& problems);
    static void checkReceipts(QStringList& problems);
    static void checkExcess(const QString& numero, const QString& matricule, QStringList& problems);
    static void checkInstalments(QStringList& problems);
    static void checkPaidPerInstalment(QStringList& problems);
    static void checkStudents(const QString& annee, QStringList& problems);
    static void checkRecordedTotals(const QString& listeIdFrais, QStringList& problems);
};
