/*
 * Generates a whole year from the options and one seed in a fixed order of parts, each reading the
 * rows the earlier ones made; Load then writes that result into the year database.
 */
#include "dataset/YearDatasetBuilder.h"
#include "dataset/DatasetRandom.h"
#include "dataset/DatasetWriter.h"
#include "dataset/ExpenseRows.h"
#include "dataset/JournalHistory.h"
#include "dataset/PaymentHistory.h"
#include "dataset/SchoolCalendar.h"
#include "dataset/SchoolCatalogue.h"
#include "dataset/StudentRoll.h"

YearDataset YearDatasetBuilder::Generate(const DatasetOptions& options)
{
    options.check();
    const SchoolCalendar calendar(options.year);
    // Each part draws from its own stream, so the students do not change when
    // the payments are drawn differently.
    DatasetRandom random(options.seed);
    YearDataset data;
    // The catalogue comes first: the students read its classes and fee links, the payments its
    // fees and users.
    SchoolCatalogue::Build(options, data);
    StudentRoll::Build(options.students, calendar, random.fork(1), data);
    PaymentHistory::Build(calendar, random.fork(2), options.receiptsPerStudent(), data);
    JournalHistory::Build(options.journalRows(), data);
    ExpenseRows::Build(calendar, random.fork(3), data);
    return data;
}

YearDataset YearDatasetBuilder::Load(const DatasetOptions& options)
{
    YearDataset data = Generate(options);
    DatasetWriter::Write(data);
    return data;
}
