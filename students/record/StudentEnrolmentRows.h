#pragma once

#include <QList>
#include <QString>

struct StudentDetails;

// The three rows that make a person a student of the year: the person, his
// photo row (NULL when he has no picture) and his enrolment in the class, not
// in good standing and with nothing paid yet. Texts are stored trimmed, an
// empty one as an empty text (never NULL). Runs
// inside the caller's transaction; the caller adds what else an enrolment
// brings (fee schedule, marks, journal); the class head count follows the
// enrolment rows (year database triggers).
void InsertStudentRows(const StudentDetails& eleve, const QString& login);
// The same for many students: each table gets its rows in multi-row
// statements, not one statement per student.
void InsertStudentRows(const QList<StudentDetails>& eleves, const QString& login);
