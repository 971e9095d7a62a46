#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QList>
#include <QString>

// A fee the student still owes on: he has valid instalment rows of it and
// valid receipts paid less than their sum.
struct OpenFee {
    int idFrais = 0;
    QString libelle;
    int idFraisNiveau = 0;  // the fee's valid link to the student's level
    Cents montant = 0;      // the catalogue amount
    int priorite = 0;
};

// One of the student's valid instalment rows of a fee that is not paid up.
struct OpenInstalment {
    int idTrancheEleve = 0;
    int ordre = 0;
    Cents montantEleve = 0;  // his amount, already net of his reductions
    Cents dejaVerse = 0;     // paid on it through valid receipts
    Cents due() const { return montantEleve - dejaVerse; }
};

// The student's open fees among those listed, validly linked to his class's
// level, the most urgent first (lowest priority number, then label). Optional
// and mandatory fees alike.
QList<OpenFee> LoadOpenFees(const QString& matricule, const QList<int>& idsFrais);

// His open instalments of one fee in their order; a row reduced to 0 is never open.
QList<OpenInstalment> LoadOpenInstalments(const QString& matricule, int idFrais);
