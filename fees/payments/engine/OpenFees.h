#pragma once

#include "fees/accounts/MoneyCents.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>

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

// The student's open fees among those listed, validly linked to his class's
// level, the most urgent first (lowest priority number, then label, then id),
// with their open instalments. Optional and mandatory fees alike. One
// statement, read row by row of his instalments.
QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais);

// The same reading, with his reduction over every listed fee validly linked to
// his level, open or paid up, as the payment totals count it (standard
// instalments minus his own, once per link; 0 when his level does not exist).
// A payment takes both from this one statement under the student's lock, and
// may read columns of its own with them: moreColumns (our own SQL, starting
// with a comma, over the statement's student E and person P) ends the select
// list, and moreValues, the values of its placeholders, come first. Its rows
// are kept, one per instalment row read (none when the student has no valid
// instalment row of those fees).
struct OpenFeesReading {
    QList<OpenFee> fees;
    Cents reduction = 0;
    SqlResult rows;
};
OpenFeesReading ReadOpenFees(const QString& matricule, const QList<int>& idsFrais,
                             const QString& moreColumns = {}, const QVariantList& moreValues = {});
