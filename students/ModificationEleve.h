#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// The changes the edit form makes to an enrolled student: his person, his
// enrolment (never his class, standing, status or payments) and his photo,
// journalled with the old and the new values, in one transaction.
class ModificationEleve {
public:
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
    QString LieuNaissance;
    bool Redoublant = false;
    QDate DateNaissance;         // shown on the form (journalled)
    bool ModifierDateNaissance = false; // the date is written only when the user may change it
    QString Classe;              // shown on the form (journalled)
    std::optional<QByteArray> Photo; // BMP bytes; none clears the stored photo

    // "Modification d'un élève: " with the stored values, then " - >> - " and
    // the new ones. Reads the stored student.
    QString LibelleJournal() const;

    // Writes the changes and the journal row (label as built before) in one
    // transaction; on failure rolls everything back and raises the cause.
    void Enregistrer(const QString& login, const QString& libelle) const;

private:
    void ecrire(const QString& login, const QString& libelle) const;
};
