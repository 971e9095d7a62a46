#pragma once

#include <QImage>
#include <QString>

// What the main window shows of the establishment after a login.
struct EstablishmentIdentity {
    QString nomFr;      // configuration.nom_fr
    QString nameLine;   // French and English names, " -- " between them
    QString mottoLine;  // French and English mottos, " -- " between them
    QImage logo;        // the logo parameter; no picture when it is not set
};

// Reads the identity of the year whose database the year connection names.
EstablishmentIdentity LoadEstablishmentIdentity(const QString& annee);

// Whether the year's fees are paid into several banks (parameter, default "0").
bool FeesPaidInMultipleBanks(const QString& annee);
