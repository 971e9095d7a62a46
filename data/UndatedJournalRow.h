#pragma once

#include <QString>
#include <QVariant>

// A journal row (as JournalWriter::UpdateJournal writes it) of work done in
// the caller's transaction, which that work dates later in the same
// transaction from its own reading of the server clock (a receipt numbered
// last). Needs a transaction; returns the row's number, or an invalid value
// for an empty login (no row). Raises when it cannot write.
QVariant AppendUndatedJournalRow(const QString& Login, const QString& LibelleOperation, const QString& Operation,
                                 const QString& Domaine);
