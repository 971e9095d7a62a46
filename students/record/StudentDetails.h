#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// What the new-student and the edit forms gather about a student, as both
// saves take it.
struct StudentDetails {
    QString Matricule;
    QString Nom;
    QString Prenom;
    QString Nationalite;
    QString Telephone;
    QString Adresse;
    QString Sexe; // "M" or "F"
    QString Pere;
    QString Mere;
    QString Tuteur;
    QDate DateNaissance;
    QString LieuNaissance;
    QString Classe;
    bool Redoublant = false;
    std::optional<QByteArray> Photo; // BMP bytes; none stores NULL

    // The repeater flag as the enrolment stores it.
    QString RedoublantValue() const;
    // The photo as bound to the photos row: NULL when there is none.
    QVariant PhotoValue() const;

    // A text as stored: trimmed, and an empty text rather than NULL, since
    // the sibling programs that share these tables compare with ''.
    static QString Stored(const QString& text);
};
