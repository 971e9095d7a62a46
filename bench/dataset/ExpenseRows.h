#pragma once

#include "dataset/DatasetRows.h"

// The school's expenses of the year: categories with their ceilings
// (catcharge), charges (charge), numbered expenses (depense) and their lines
// (lignedepense). The expense routines that number and write them are not
// built yet, and a generated year must hold only what the program itself
// would write, so the year has no expense for now. Once those routines exist,
// the rows are drawn here, from the generator's own random source, and
// written by DatasetWriter like the others; the inventory already counts
// these tables.
class ExpenseRows {
public:
    static void Build(YearDataset& data) { Q_UNUSED(data); }
};
