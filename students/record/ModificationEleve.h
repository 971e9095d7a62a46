#pragma once

#include "students/record/StudentDetails.h"

#include <QString>

// The changes the edit form makes to an enrolled student: his person, his
// enrolment (never his class, standing, status or payments) and his photo,
// journalled with the old and the new values, in one transaction. The class
// is shown on the form and journalled only; a photo of none clears the stored
// one.
class ModificationEleve : public StudentDetails {
public:
    bool ModifierDateNaissance = false; // the date is written only when the user may change it

    // "Modification d'un élève: " with the stored values, then " - >> - " and
    // the new ones. Reads the stored student.
    QString LibelleJournal() const;

    // Writes the changes and the journal row (label as built before) in one
    // transaction; on failure rolls everything back and raises the cause.
    void Enregistrer(const QString& login, const QString& libelle) const;

private:
    void ecrire(const QString& login, const QString& libelle) const;
};
