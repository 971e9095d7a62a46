#pragma once

#include "data/MarkedSave.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/StudentDetails.h"

#include <QString>

#include <functional>
#include <optional>

class GuardedWrite;

// A new student as the enrolment form gathers him, and his enrolment: the
// person, his photo row, his enrolment in the class (the class head count follows), his
// fee schedule, his mark placeholders and the journal row, all in one
// transaction of the data module that leaves nothing behind when a step fails.
class NouvelEleve : public StudentDetails {
public:
    // Enrols the student, registered by login. Texts are stored trimmed. On
    // failure everything is rolled back and the cause raised as AppError.
    // When another workstation saved a student under Matricule since it was
    // drawn, drawAnother (when given) draws the next free one and the
    // enrolment is made again under it. The enrolment writes `mark` (a new
    // one when empty): a reply lost is found out, and a form's second try
    // of an enrolment the server holds enrols nobody (see SaveCall).
    // Matricule then holds the matricule he is stored under.
    MarkedSaveOutcome Enregistrer(const QString& login, const std::function<QString()>& drawAnother = {},
                                  const QString& mark = {});

    // The same-name question the user answered "Oui" to before the save
    // (empty when none was asked), when the save must ask again if another
    // workstation enrolled a namesake since, in any class: under a lock on
    // the name, which a namesake's save takes too, a question that now
    // differs raises NamesakeEnrolledMeanwhile and nothing is written.
    // Unset: not checked.
    std::optional<QString> QuestionHomonymes;

    // What the user is told of an enrolment found stored after its reply was lost.
    static QString Enregistre(const QString& matricule);

    // The journal's label of the enrolment.
    QString LibelleJournal() const;

private:
    void inserer(GuardedWrite& door, const QString& login) const;
};
