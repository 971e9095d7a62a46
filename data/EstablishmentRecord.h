#pragma once

#include <QImage>
#include <QString>

// The establishment's identity as a school year keeps it: the one row of the
// year's table `configuration`, written by the first-run wizard and by the
// identity form. Every paper and window that shows who the school is reads it
// from here, so that what was typed there is what is printed.
class EstablishmentRecord {
public:
    bool found = false; // the year has its row; every item is empty otherwise

    QString nomFr;
    QString nomEn;
    QString deviseFr;
    QString deviseEn;
    QString boitePostale;
    QString telephone;
    QString fax;
    QString adresse;
    QString ville;
    QString localisation; // the town a paper is signed in ("Fait à ...")
    QString civiliteResponsable;
    QString nomResponsable;
    QString prefixeQualiteResponsable;
    QString qualiteResponsable;
    QString prefixeRegion;
    QString region;
    QString regionEn;
    QString prefixeDepartement;
    QString departement;
    QString departementEn;
    QString prefixeArrondissement;
    QString arrondissement;
    QImage logo;      // no picture when none is stored
    QImage signature; // the head's signature; no picture when none is stored

    // The head's quality with its article: "L'" is elided onto it
    // ("L'Intendant"), any other article stands apart ("Le Proviseur").
    static QString QualityWithPrefix(const QString& prefix, const QString& quality);

    // The row of the year chosen at login (the year connection's database).
    static EstablishmentRecord Read();
    // The row of the year of that code, whichever year is open; anything but
    // a year code raises AppError before a statement is written.
    static EstablishmentRecord Read(const QString& yearCode);

private:
    static EstablishmentRecord fromTable(const QString& table);
};
