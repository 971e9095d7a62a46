#pragma once

#include "dataset/DatasetRandom.h"
#include "dataset/DatasetRows.h"
#include "dataset/SchoolCalendar.h"

// The students of the year: identity, class (class sizes differ, head counts
// follow), their instalment rows for the mandatory fees of their level and,
// for some, the optional ones, at the standard amounts the fee schedule gives;
// then about one student in ten granted a reduction on one fee in the first
// days of the year, before any payment, taken off his rows from the last
// instalment backwards and recorded with its reason, as the reduction form
// does.
class StudentRoll {
public:
    static void Build(int studentCount, const SchoolCalendar& calendar, DatasetRandom random, YearDataset& data);

private:
    static QList<int> classOfEachStudent(int studentCount, int classCount, DatasetRandom& random);
    static void addStudent(int classe, DatasetRandom& random, YearDataset& data);
    static void addSchedule(int student, DatasetRandom& random, YearDataset& data);
    static void grantReduction(int student, const SchoolCalendar& calendar, DatasetRandom& random,
                               YearDataset& data);
};
