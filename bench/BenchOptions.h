#pragma once

// The options most benchmarks take: the generated year (the data set's own
// options: --seed, --year, --school-students...), the schema it is built from
// (--schema), how many times each measure is taken (--runs), and whether a
// year an earlier run of a reading benchmark loaded is used again
// (--reuse-year 1).

#include "dataset/DatasetOptions.h"
#include "platform/sql/AppError.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace Bench {

struct Options {
    DatasetOptions dataset;
    QString schema = QStringLiteral(ORVANE_SOURCE_DIR "/db/year.sql");
    int runs = 1;
    // Generating a large year takes minutes; benchmarks that only read may
    // use again the one an earlier run loaded from the same options.
    bool reuseYear = false;
};

// A benchmark's own option: true when it took the name.
using ExtraOption = std::function<bool(const QString& name, const QString& value)>;

// The options on the command line, the year and the run count defaulting to
// the benchmark's own; an unknown option raises AppError.
inline Options ParseOptions(const QStringList& arguments, const QString& year, int runs,
                            const ExtraOption& extra = {})
{
    Options options;
    options.dataset.year = year;
    options.runs = runs;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const QString& value = arguments[i + 1];
        if (name == QLatin1String("--schema"))
            options.schema = value;
        else if (name == QLatin1String("--runs"))
            options.runs = std::max(1, value.toInt());
        else if (name == QLatin1String("--reuse-year"))
            options.reuseYear = value == QLatin1String("1");
        else if (!options.dataset.take(name, value) && !(extra && extra(name, value)))
            throw AppError(QStringLiteral("Option inconnue : ") + name);
    }
    options.dataset.check();
    return options;
}

} // namespace Bench
