#pragma once

#include "dataset/DatasetOptions.h"
#include "dataset/DatasetRows.h"

// The school's fixed frame: seven levels of one French-speaking section whose
// last class of each level is taught in English, the classes, twelve fees of
// one to nine instalments attached to the levels (two of them optional), the
// reduction reasons, the banks and the users (an administrator and cashiers
// allowed to collect every fee).
class SchoolCatalogue {
public:
    static void Build(const DatasetOptions& options, YearDataset& data);

private:
    static void addLevelsAndClasses(int classCount, YearDataset& data);
    static void addFees(const QString& yearCode, YearDataset& data);
    static void addReasonsBanksUsers(int cashiers, YearDataset& data);
};
