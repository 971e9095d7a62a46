#pragma once

#include "students/record/StudentDetails.h"

#include <QString>

#include <functional>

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
    // enrolment is made again under it: Matricule then holds it.
    void Enregistrer(const QString& login, const std::function<QString()>& drawAnother = {});

    // The journal's label of the enrolment.
    QString LibelleJournal() const;

private:
    void inserer(const QString& login) const;
};
