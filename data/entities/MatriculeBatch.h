#pragma once

#include "data/entities/MatriculeGenerator.h"
#include "data/entities/UniteCParamMatricule.h"

#include <QStringList>

// Matricules for many new students of one format, taken a batch at a time:
// the same ones the generator gives one student after another, each written
// before the next is drawn, in a few statements instead of a few per student.
// The server is asked once per stem for its highest running number and once
// per round for who holds what was drawn. Like the generator it reads on the
// year connection, so the caller's open transaction counts, and the key of
// personne is what keeps two workstations from writing the same matricule.
class MatriculeBatch {
public:
    explicit MatriculeBatch(TCParamMatricule format);

    // The next count matricules: none held by a person, none taken before by
    // this batch (written or not). Raises AppError as the generator does when
    // the format leaves none free.
    QStringList Take(int count);

private:
    // The case-folded matricules of the list that a person holds.
    static QSet<QString> HeldOnFile(const QStringList& matricules);

    TCParamMatricule m_format;
    MatriculeLedger m_ledger;
};
