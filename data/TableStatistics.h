#pragma once

#include <QStringList>

// After a bulk write (an import of students, the re-enrolment of a batch, a
// fee attached to a whole level, a generated year) the server's statistics of
// the tables written lag behind their rows, and the next queries may get
// plans many times slower until they are refreshed. Call this once the bulk
// write is committed, with the year tables it wrote ("tranche_eleve",
// "eleve"...): each name must be one of the year database's own tables (the
// statement is built from our list, never from the text given), an unknown
// name raises AppError. Refused inside an open transaction, which the refresh
// would commit. A refresh the server refuses is left at that: the rows are
// already safe, only the plans stay as they were.
void AnalyzeYearTables(const QStringList& tables);
