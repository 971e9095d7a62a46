#pragma once

#include <QString>

// What decides a generated year: the seed and the year code fix every row;
// the number of students scales the rest (classes, receipts, journal) the way
// a large school's year grows with its roll.
struct DatasetOptions {
    unsigned seed = 1;
    QString year = QStringLiteral("2004/2005");
    int students = 3000;
    int cashiers = 5;

    // About 50 students a class, never fewer classes than levels.
    int classes() const;
    // The journal keeps about five rows for every three students.
    int journalRows() const { return students * 5 / 3; }

    // A year holds at most 99,999 receipts (five digits); the generated ones
    // leave the last 9,999 numbers to the payments the benchmarks save.
    static constexpr int receiptsPerYear = 99999;
    static constexpr int receiptsLeftForBenchmarks = 9999;
    static constexpr int largestRoll = receiptsPerYear - receiptsLeftForBenchmarks;
    // The receipts one student may have, a mistaken one included: more than
    // any plan draws up to about 3,460 students, fewer beyond, so that the
    // year never outgrows what the program numbers.
    int receiptsPerStudent() const { return largestRoll / students; }

    // Takes one "--name value" pair that concerns the data set; false when the
    // name is not one of ours. A bad value raises AppError.
    bool take(const QString& name, const QString& value);
    // Raises AppError when the options cannot make a year.
    void check() const;
};
