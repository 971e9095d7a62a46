#pragma once

#include "dataset/DatasetRows.h"

// Writes a generated year into the year database the data module's year
// connection points at, which must hold the schema and no rows of these
// tables. Every value is bound; four transactions (the school's frame, its
// students, their money and the journal, the expenses), each committed whole or not at all.
class DatasetWriter {
public:
    static void Write(const YearDataset& data);

private:
    static void writeFrame(const YearDataset& data);
    static void writeStudents(const YearDataset& data);
    static void writePayments(const YearDataset& data);
    static void writeJournal(const YearDataset& data);
    static void writeExpenses(const YearDataset& data);
};
