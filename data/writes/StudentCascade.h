#pragma once

#include <QString>
#include <QStringList>

// What goes with a student, whatever deletes him (his record's deletion, a
// list of students, the duplicates search) or changes his level: one list,
// the rows that name him as RecordReferences knows them from the schema,
// down their chains, so that no path leaves a row naming a student who is
// gone. Each runs inside its save's transaction, once the student's row is
// locked and found holding no valid receipt (StudentAsListed): the receipts
// that go are cancelled ones, and their numbers stay given.
namespace StudentCascade {

// The student, his person and every row naming him: fee rows, cancelled
// receipts with their lines and payments, reductions, exam candidacies,
// photo, marks and averages with their modifications, discipline, decision,
// text messages, balances.
void Delete(const QString& matricule);
// The tables Delete writes, for its catalogue entry (the journal apart).
QStringList Tables();

// What a change of level takes from him: his instalments, his reductions and
// his cancelled receipts with their lines and payments; his new level's fees
// are given afterwards.
void DeleteFeeRows(const QString& matricule);
QStringList FeeRowTables();

} // namespace StudentCascade
