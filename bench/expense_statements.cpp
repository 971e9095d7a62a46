// How long the two statements that set money in against money out take over
// a whole school year: the generated year (dataset/YearDatasetBuilder.h, 3,000
// students and their receipts, with the year's expenses), the periodic
// financial balance (every fee and category) and the in/out statement, each
// prepared into pages as its preview would show them, from the first working
// day of September to the last of June. Each is prepared several times; the
// first (cold caches) is printed apart.
//
//   bench_expense_statements [--seed 1] [--year 2007/2008] [--students 3000]
//                            [--runs 5] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "dataset/DatasetOptions.h"
#include "dataset/SchoolCalendar.h"
#include "dataset/YearDatasetBuilder.h"
#include "expenses/UnitBilanEntreesSorties.h"
#include "expenses/UnitPrintBilanFinancier.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

using Options = Bench::Options;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2007/2008"), 5);
}

using Bench::Timings;

void print(QTextStream& out, const char* what, const Timings& timings, int rows, int pages)
{
    out << what << ": " << rows << " rows on " << pages << " pages; first " << timings.first()
        << " ms, then median " << timings.median() << " ms\n";
}

} // namespace

int main(int argc, char* argv[])
{
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        const QString& year = options.dataset.year;
        TKVDataModule module;
        const qint64 loading = Bench::OpenGeneratedYear(module, options, out);
        const SqlResult counts = module.Year().run(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM recu) AS recus, (SELECT COUNT(*) FROM depense) AS depenses, "
            "(SELECT COUNT(*) FROM lignedepense) AS lignes"));
        out << "year " << year << " loaded in " << loading << " ms: " << counts.text("recus") << " receipts, "
            << counts.text("depenses") << " expenses, " << counts.text("lignes") << " expense lines\n";

        const SchoolCalendar calendar(year);
        const QDate debut = calendar.first();
        const QDate fin = calendar.last();
        out << "period " << debut.toString(QStringLiteral("dd/MM/yyyy")) << " - "
            << fin.toString(QStringLiteral("dd/MM/yyyy")) << "\n";

        Timings balance;
        int balanceRows = 0, balancePages = 0;
        QElapsedTimer timer;
        for (int run = 0; run < options.runs; ++run) {
            timer.start();
            TFormPrintBilanFinancier report(year);
            report.dateDebut = debut;
            report.dateFin = fin;
            const ReportDocument document = report.QuickRep1.prepare();
            balance.add(timer.elapsed());
            balanceRows = report.compteur_jour;
            balancePages = document.pageCount();
        }
        print(out, "periodic financial balance", balance, balanceRows, balancePages);

        Timings inOut;
        int inOutRows = 0, inOutPages = 0;
        for (int run = 0; run < options.runs; ++run) {
            timer.start();
            TFormBilanEntreesSorties report(year);
            inOutRows = report.ChargerPeriode(debut, fin);
            const ReportDocument document = report.QuickRep1.prepare();
            inOut.add(timer.elapsed());
            inOutPages = document.pageCount();
        }
        print(out, "in/out statement", inOut, inOutRows, inOutPages);
        KVDataModule = nullptr;
        return 0;
    });
}
