#pragma once

#include "data/writes/RecordLink.h"

#include <QString>
#include <QVariant>

// The links between records that saves rely on, each with what the user is
// told when another workstation undid it (the fee withdrawn from the level,
// the student taken out of the group...). A save reads them in share mode
// after locking the records it changes (RecordLink).
namespace SchoolLink {

// The fee validly attached to the level of the student's class.
RecordLink FeeOnStudentLevel(int idFrais, const QString& matricule);
// The student still a member of the group.
RecordLink StudentInGroup(const QString& matricule, const QVariant& idGroupe);
// The series still offered by the exam.
RecordLink SeriesOfExam(const QVariant& numExamen, const QVariant& numSerie);

} // namespace SchoolLink
