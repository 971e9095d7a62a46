#pragma once

#include <QString>

// One row of a class list as read from the workbook: each cell's text trimmed
// (blanks and control characters at both ends), the birth date with every
// space removed. The matricule stays empty in the layout without it.
struct StudentImportRow {
    int ligne = 0; // row number in the sheet, from 1
    QString matricule;
    QString nom;
    QString prenom;
    QString sexe;
    QString dateNaissance;
    QString lieuNaissance;
    QString redoublant;
    QString telephone;
    QString adresse;
    QString pere;
    QString mere;
    QString tuteur;
    QString nationalite;

    // The name and the given names joined by one space, as the duplicate
    // question shows it.
    QString nomComplet() const { return nom + QLatin1Char(' ') + prenom; }
};
