#pragma once

#include "dataset/DatasetRandom.h"
#include "dataset/DatasetRows.h"
#include "dataset/SchoolCalendar.h"

// The school's expenses of the year, as the expense entry writes them:
// categories with their ceilings (catcharge), charges (charge), and on most
// working days one to three numbered expenses (depense, numbered "year/id"
// as the entry form proposes) of one to four lines on different charges
// (lignedepense), in whole francs.
class ExpenseRows {
public:
    static void Build(const SchoolCalendar& calendar, DatasetRandom random, YearDataset& data);
};
