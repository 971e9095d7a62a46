#pragma once

#include "dataset/DatasetOptions.h"
#include "dataset/DatasetRows.h"

// A school year as a large school has it at the end of June, made from a
// seed: the same options give the same rows, row for row.
class YearDatasetBuilder {
public:
    // The rows, in memory.
    static YearDataset Generate(const DatasetOptions& options);
    // Generates and writes them into the year database the data module's year
    // connection points at (schema loaded, tables empty); returns the rows.
    static YearDataset Load(const DatasetOptions& options);
};
