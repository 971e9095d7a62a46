#pragma once

#include "dataset/DatasetRows.h"

// The audit journal at the end of the year: the rows the payments and
// cancellations left, those of the reductions, and each user's first login of
// every day he worked, in the order of the clock. A school empties its journal
// now and then, so only the latest rows are kept.
class JournalHistory {
public:
    static void Build(int keptRows, YearDataset& data);

private:
    static void addReductions(YearDataset& data);
    static void addLogins(YearDataset& data);
};
