#pragma once

#include "data/MarkedSave.h"
#include "data/writes/StudentAsListed.h"

#include <QList>

#include <QString>
#include <QStringList>

// Removes the listed students from the year chosen at login together with every
// row that refers to them (StudentCascade), in one transaction of the data
// module, and journals the deletion under login.
// The head counts of their classes drop with them (year database triggers);
// the numbers of the deleted receipts are never given again.
// Each student is deleted as the list showed him: one renamed or moved to
// another class at another desk since stops the whole deletion
// (RecordChangedElsewhere's text in the error), one deleted there too.
// The deletion writes `mark` (a new one when empty, see SaveCall): a
// deletion whose reply was lost is found out before anything is said, and a
// second try of one the server holds deletes nothing again. Any failure
// rolls everything back and raises "Une erreur est survenue. Opération
// annulée." followed by the cause (without "Opération annulée" when the
// server may have done it).
MarkedSaveOutcome DeleteStudents(const QString& Login, const QList<StudentAsListed>& students,
                                 const QString& mark = {});

// What the user is told of a deletion of `count` students found stored after
// its reply was lost.
QString StudentsDeleted(int count);
