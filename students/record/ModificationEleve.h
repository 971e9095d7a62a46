#pragma once

#include "students/record/FicheEleve.h"
#include "students/record/StudentDetails.h"

#include <QString>

#include <optional>

// The changes the edit form makes to an enrolled student: his person, his
// enrolment (never his class, standing, status or payments) and his photo,
// journalled with the old and the new values, in one transaction. The class
// is shown on the form and journalled only; a photo of none clears the stored
// one.
class GuardedWrite;

class ModificationEleve : public StudentDetails {
public:
    bool ModifierDateNaissance = false; // the date is written only when the user may change it
    // The student as the form read him. Another workstation may have changed
    // him since: the save then writes nothing over it.
    std::optional<FicheEleve> Lue;
    // The same-name question the user answered "Oui" to (empty when none was
    // asked) when he changed the name: under the new name's lock, which
    // every save giving that name takes, a question that now differs raises
    // NamesakeEnrolledMeanwhile (see ElevesHomonymes) and nothing is written.
    // Unset: not checked.
    std::optional<QString> QuestionHomonymes;

    // What the user is told when the student was deleted, or changed, from
    // another workstation since the form opened.
    static const QString EleveSupprime;
    static const QString EleveModifieAilleurs;

    // "Modification d'un élève: " with the stored values, then " - >> - " and
    // the new ones. Reads the stored student.
    QString LibelleJournal() const;

    // Writes the changes and the journal row (label as built before) in one
    // transaction; on failure rolls everything back and raises the cause.
    // Under the student's row lock, a student who is gone raises
    // AppError(EleveSupprime) and one who is no longer as read raises
    // RecordChangedElsewhere(EleveModifieAilleurs), nothing written.
    void Enregistrer(const QString& login, const QString& libelle) const;

private:
    void verifierInchange(const QString& matricule) const;
    void ecrire(GuardedWrite& guard, const QString& login, const QString& libelle) const;
};
