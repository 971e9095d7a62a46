#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// One enrolled student of the year as the edit and detail forms show him: his
// person, his enrolment and his photo (none when the row is missing or NULL).
struct FicheEleve {
    QString Matricule;
    QString Nom;
    QString Prenom;
    QDate DateNaissance;
    QString LieuNaissance;
    QString Sexe;
    QString Nationalite;
    QString Telephone;
    QString Classe;
    QString Tuteur;
    QString Pere;
    QString Mere;
    QString Redoublant;
    QString Adresse;
    std::optional<QByteArray> Photo;

    // The student of that matricule; none when he is not enrolled.
    static std::optional<FicheEleve> Charger(const QString& matricule);

    // What the form shows once another workstation changed the student: the
    // stored values, except where the user had changed what the form read
    // when it opened, which keeps what he typed.
    static FicheEleve KeepTyped(const FicheEleve& lue, const FicheEleve& saisie, const FicheEleve& stockee);

    bool operator==(const FicheEleve& other) const = default;
};
