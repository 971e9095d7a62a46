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

    // Takes one "--name value" pair that concerns the data set; false when the
    // name is not one of ours. A bad value raises AppError.
    bool take(const QString& name, const QString& value);
    // Raises AppError when the options cannot make a year.
    void check() const;
};
