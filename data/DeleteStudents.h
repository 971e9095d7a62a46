#pragma once

#include <QString>
#include <QStringList>

// Removes the listed students from the year chosen at login together with every
// row that refers to them (discipline, absences, marks and averages, decision,
// exemptions, exam candidacies, photo, receipts with their fee lines and
// payments, reductions, instalments, the student and the person), in one
// transaction of the data module, and journals the deletion under login.
// The head counts of their classes drop with them (year database triggers);
// the numbers of the deleted receipts are never given again.
// Any failure rolls everything back and raises "Une erreur est survenue.
// Opération annulée." followed by the cause.
void DeleteStudents(const QString& Login, const QStringList& Matricules);
