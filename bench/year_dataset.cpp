// Builds the generated school year (dataset/YearDatasetBuilder.h) into a year
// database of the tests' server and prints how long it took and what it holds,
// for measurements of one's own on a year of a large school.
//
//   bench_year_dataset [--seed 1] [--year 2004/2005] [--students 3000]
//                      [--cashiers 5] [--schema PATH/db/year.sql] [--client mariadb]
//                      [--check]
//
// The year database (bd_2004_2005 by default) is dropped and rebuilt from the
// schema, then left for use. With --check it is also audited by the program's
// payment-ledger audit, loaded a second time from the same seed and compared,
// and once from another seed, which must differ; exits 1 when a check fails.
#include "BenchDatabase.h"
#include "dataset/DatasetInventory.h"
#include "dataset/YearDatasetBuilder.h"
#include "fees/payments/engine/PaymentLedgerAudit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace year_dataset {

struct Options {
    DatasetOptions dataset;
    QString schema = QStringLiteral(ORVANE_SOURCE_DIR "/db/year.sql");
    QString client = QStringLiteral("mariadb");
    bool check = false;
};

Options parseOptions(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        const QString value = arguments.value(i + 1);
        if (name == QLatin1String("--check")) {
            options.check = true;
            continue;
        }
        ++i;
        if (name == QLatin1String("--students"))
            options.dataset.take(QStringLiteral("--school-students"), value);
        else if (name == QLatin1String("--cashiers"))
            options.dataset.take(QStringLiteral("--school-cashiers"), value);
        else if (name == QLatin1String("--schema"))
            options.schema = value;
        else if (name == QLatin1String("--client"))
            options.client = value;
        else if (!options.dataset.take(name, value))
            throw AppError(QStringLiteral("Option inconnue : ") + name);
    }
    options.dataset.check();
    return options;
}

// Rebuilds the year's database, connects the data module to it and loads the
// set; returns the milliseconds taken by the load.
qint64 rebuildAndLoad(const Options& options, const DatasetOptions& dataset, TKVDataModule& module)
{
    return Bench::OpenGeneratedYear(module, dataset, options.schema, options.client);
}

void printCounts()
{
    for (const auto& [table, count] : DatasetInventory::RowCounts())
        std::printf("  %-16s %8lld\n", qPrintable(table), static_cast<long long>(count));
}

// Head counts are kept by the server as students are written: each class's must be its active students.
QStringList checkHeadCounts()
{
    QStringList problems;
    const SqlResult wrong = KVDataModule->Year().run(QStringLiteral(
        "SELECT C.code, C.effectif, COUNT(E.mat) AS n FROM classe C "
        "LEFT JOIN eleve E ON E.idclasse = C.code AND E.exclu = '0' "
        "GROUP BY C.code, C.effectif HAVING C.effectif <> COUNT(E.mat)"));
    for (int row = 0; row < wrong.size(); ++row)
        problems.append(QStringLiteral("Classe %1 : effectif %2 pour %3 élèves")
                            .arg(wrong.text(row, "code"), wrong.text(row, "effectif"), wrong.text(row, "n")));
    return problems;
}

QStringList runChecks(const Options& options, TKVDataModule& module)
{
    const QString year = options.dataset.year;
    QStringList fees;
    for (const QVariant& id : KVDataModule->Year().run(QStringLiteral("SELECT id FROM frais ORDER BY id")).column("id"))
        fees.append(id.toString());
    QElapsedTimer timer;
    timer.start();
    // Every receipt was taken for every fee, so the audit also checks the totals each one printed.
    QStringList problems = PaymentLedgerAudit::Run(year, fees.join(QStringLiteral(", ")));
    std::printf("ledger audit: %lld ms, %lld faults\n", static_cast<long long>(timer.elapsed()),
                static_cast<long long>(problems.size()));
    problems.append(checkHeadCounts());

    const QString first = DatasetInventory::Fingerprint();
    rebuildAndLoad(options, options.dataset, module);
    if (DatasetInventory::Fingerprint() != first)
        problems.append(QStringLiteral("Deux chargements de la graine %1 diffèrent").arg(options.dataset.seed));
    DatasetOptions other = options.dataset;
    other.seed += 1;
    rebuildAndLoad(options, other, module);
    if (DatasetInventory::Fingerprint() == first)
        problems.append(QStringLiteral("Les graines %1 et %2 donnent les mêmes lignes").arg(options.dataset.seed).arg(other.seed));
    // Leave the database as asked.
    rebuildAndLoad(options, options.dataset, module);
    return problems;
}

int run(const Options& options)
{
    TKVDataModule module;
    const qint64 ms = rebuildAndLoad(options, options.dataset, module);
    std::printf("year %s (%s), seed %u, %d students in %d classes\n", qPrintable(options.dataset.year),
                qPrintable(YearDatabaseName(options.dataset.year)), options.dataset.seed, options.dataset.students,
                options.dataset.classes());
    std::printf("generated and loaded in %.2f s (%s)\n", double(ms) / 1000.0, qPrintable(Bench::FlushLogAtTrxCommit()));
    printCounts();
    QStringList problems;
    if (options.check)
        problems = runChecks(options, module);
    KVDataModule = nullptr;
    for (const QString& problem : problems)
        std::printf("FAILED: %s\n", qPrintable(problem));
    if (options.check && problems.isEmpty())
        std::printf("all checks passed\n");
    return problems.isEmpty() ? 0 : 1;
}

} // namespace year_dataset

int main(int argc, char* argv[])
{
    using namespace year_dataset;
    QCoreApplication app(argc, argv);
    try {
        return run(parseOptions(app.arguments()));
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 2;
    }
}
