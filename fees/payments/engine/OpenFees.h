#pragma once

#include "fees/accounts/MoneyCents.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One of the student's valid instalment rows of a fee that is not paid up.
struct OpenInstalment {
    int idTrancheEleve = 0;
    int ordre = 0;
    Cents montantEleve = 0;  // his amount, already net of his reductions
    Cents dejaVerse = 0;     // paid on it through valid receipts
    Cents due() const { return montantEleve - dejaVerse; }
};

// A fee the student still owes on: he has valid instalment rows of it and
// valid receipts paid less than their sum.
struct OpenFee {
    int idFrais = 0;
    QString libelle;
    int idFraisNiveau = 0;  // the fee's valid link to the student's level
    Cents montant = 0;      // the catalogue amount
    int priorite = 0;
    // What a receipt line of the fee records: paid on it through his valid
    // receipts on valid rows, his reduction on it (standard instalments minus
    // his own) and the reason of his reduction row on it (empty when none).
    Cents dejaVerse = 0;
    Cents reduction = 0;
    QString motifReduction;
    // His open instalments of the fee in their order; a row reduced to 0 is
    // never open.
    QList<OpenInstalment> instalments;
};

// One of the student's valid instalment rows whose instalment exists, as
// read: what a form showed of it (FeesAsShown) is compared with it.
struct ValidFeeRow {
    int idFrais = 0;
    int idTrancheEleve = 0;
    QVariant montant;   // his amount
    QVariant standard;  // the instalment's
    QString libelle;    // its fee's label, empty when the fee no longer exists
};

// The student's open fees among those listed, validly linked to his class's
// level, the most urgent first (lowest priority number, then label, then id),
// with their open instalments. Optional and mandatory fees alike. One
// statement, read row by row of his instalments.
QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais);

// What a payment reads of the student, under his lock, in that one statement:
// his open fees, and his totals as the payment form and the good-standing
// test count them.
struct OpenFeesReading {
    QList<OpenFee> fees;
    // His reduction over every listed fee validly linked to his level, open or
    // paid up (standard instalments minus his own, once per fee however many
    // links it has; 0 when his level does not exist).
    Cents reduction = 0;
    // What his valid receipts paid on his rows, valid or withdrawn, of the
    // listed fees.
    Cents dejaVerse = 0;
    // His valid instalment rows minus what valid receipts paid on them, over
    // all his fees: he owes nothing when this is 0 or less.
    Cents resteSurTousSesFrais = 0;
    // His valid rows of every fee, listed or not, in no order.
    QList<ValidFeeRow> validRows;
    // The rows read, one or more per instalment row of his (none when he has
    // none): the payment's own columns are on each.
    SqlResult rows;
};

// What a reading adds to that statement: his level, the value niveau of
// the placeholder of niveauSql (by default the value itself: his class's
// level as his lock read it; null when there is none). A payment's reading
// holds the rows read (shared) until the transaction ends: the fees' links
// to his level and their catalogue rows, so that a fee withdrawn from the
// level at another workstation waits for the payment or is no longer read,
// and the bank idBanque (banque B, NULL when it does not exist), which the
// receipt will name. moreColumns (our own SQL, starting with a comma, over
// the person P and the bank B) ends the select list, and moreValues, the
// values of its placeholders, come first.
struct PaymentRead {
    QVariant niveau;
    QVariant idBanque;
    QString moreColumns;
    QVariantList moreValues;
    QString niveauSql = QStringLiteral("?");
};
OpenFeesReading ReadOpenFees(const QString& matricule, const QList<int>& idsFrais, const PaymentRead& payment);
// His class's level as a subquery whose one placeholder takes his matricule,
// and a reading of his rows at that level (read by the same statement).
QString StudentLevelSql();
PaymentRead AtHisClassLevel(const QString& matricule);
// The same reading as his payment form shows it: nothing locked, no bank.
OpenFeesReading ReadOpenFeesUnlocked(const QString& matricule, const QList<int>& idsFrais, const PaymentRead& form);
