/*
 * Reads and checks the data set's options: take consumes one recognised name and value pair, check
 * runs once all are taken, and classes derives the class count from the roll.
 */
#include "dataset/DatasetOptions.h"
#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"

#include <algorithm>

namespace {

// Rejects text that is not an integer, as well as zero and negative numbers.
int positive(const QString& name, const QString& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < 1)
        throw AppError(QStringLiteral("Valeur incorrecte pour %1 : %2").arg(name, value));
    return number;
}

} // namespace

int DatasetOptions::classes() const
{
    // Rounds students / 50 to the nearest whole number: 3000 gives 60 classes, while any roll
    // under 325 gets the floor of 7.
    return std::max(7, (students + 25) / 50);
}

bool DatasetOptions::take(const QString& name, const QString& value)
{
    // Any other name returns false, so the caller can try its own options next.
    if (name == QLatin1String("--seed"))
        seed = unsigned(positive(name, value));
    else if (name == QLatin1String("--year"))
        year = value;
    else if (name == QLatin1String("--school-students"))
        students = positive(name, value);
    else if (name == QLatin1String("--school-cashiers"))
        cashiers = positive(name, value);
    else
        return false;
    return true;
}

void DatasetOptions::check() const
{
    // The first four digits plus one must equal the four after the separator: 2004/2005 passes,
    // 2004/2006 fails.
    if (!IsSchoolYearCode(year) || year.left(4).toInt() + 1 != year.mid(5, 4).toInt())
        throw AppError(QStringLiteral("Année scolaire incorrecte : %1").arg(year));
    if (students < 7)
        throw AppError(QStringLiteral("Il faut au moins un élève par niveau."));
    // One receipt each at the most: beyond, the year would hold more
    // receipts than it can number.
    if (students > largestRoll)
        throw AppError(QStringLiteral("Au plus %1 élèves : une année ne tient que %2 reçus, dont %3 laissés aux "
                                      "versements des mesures.")
                           .arg(largestRoll)
                           .arg(receiptsPerYear)
                           .arg(receiptsLeftForBenchmarks));
}
