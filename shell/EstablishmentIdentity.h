#pragma once

#include <QImage>
#include <QString>

// What the main window shows of the establishment after a login.
struct EstablishmentIdentity {
    QString nomFr;      // the French name
    QString nameLine;   // French and English names, " -- " between them
    QString mottoLine;  // French and English mottos, " -- " between them
    QImage logo;        // no picture when none is stored
};

// Reads the identity from the establishment's record of the year logged into.
EstablishmentIdentity LoadEstablishmentIdentity(const QString& annee);

// Whether the year's fees are paid into several banks (parameter, default "0").
bool FeesPaidInMultipleBanks(const QString& annee);
