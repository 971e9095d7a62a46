// How long the two statements that set money in against money out take over
// a whole school year: the generated year (dataset/YearDatasetBuilder.h, 3,000
// students and their receipts, with the year's expenses), the periodic
// financial balance (every fee and category) and the in/out statement, each
// prepared into pages as its preview would show them (the balance also until
// its first page), from the first working day of September to the last of
// June, and the balance of one week of
// October beside its count of receipts; then the in/out statement over a long
// period holding no data (the years after the school year), whose time should
// follow its rows, not its days. Each is prepared several times; the first
// (cold caches) is printed apart.
//
//   bench_expense_statements [--seed 1] [--year 2007/2008] [--school-students 3000]
//                            [--runs 5] [--empty-years 20] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchFirstPage.h"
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
#include <functional>

namespace expense_statements {

using Options = Bench::Options;

struct StatementOptions {
    Options bench;
    int emptyYears = 20;
};

StatementOptions parseOptions(const QStringList& arguments)
{
    StatementOptions options;
    options.bench = Bench::ParseOptions(arguments, QStringLiteral("2007/2008"), 5,
                                        [&options](const QString& name, const QString& value) {
                                            if (name != QLatin1String("--empty-years"))
                                                return false;
                                            options.emptyYears = std::max(1, value.toInt());
                                            return true;
                                        });
    return options;
}

using Bench::Timings;

void print(QTextStream& out, const char* what, const Timings& timings, int rows, int pages)
{
    out << what << ": " << rows << " rows on " << pages << " pages; first " << timings.first()
        << " ms, then median " << timings.median() << " ms" << timings.statementsText() << "\n";
}

// A statement prepared runs times, each timed; prepare fills the count of
// its rows and returns its pages.
void measure(QTextStream& out, const char* what, int runs, const std::function<ReportDocument(int& rows)>& prepare)
{
    Timings timings;
    int rows = 0, pages = 0;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const ReportDocument document = prepare(rows);
        timings.add(timer);
        pages = document.pageCount();
    }
    print(out, what, timings, rows, pages);
}

// The periodic financial balance of that period, beside the count of the
// period's valid receipts.
void measureBalance(QTextStream& out, const char* what, const QString& year, const QDate& debut, const QDate& fin,
                    int runs)
{
    const int receipts = KVDataModule->Year()
                             .run(QStringLiteral("SELECT COUNT(*) AS n FROM recu WHERE `date` BETWEEN ? AND ? "
                                                 "AND etat = 'V'"),
                                  {debut, fin})
                             .value("n")
                             .toInt();
    out << receipts << " receipts; ";
    measure(out, what, runs, [&](int& days) {
        TFormPrintBilanFinancier report(year);
        report.dateDebut = debut;
        report.dateFin = fin;
        ReportDocument document = report.QuickRep1.prepare();
        days = report.compteur_jour;
        return document;
    });
}

// The periodic financial balance of that period until its first page is
// whole, as its preview shows it.
void measureBalanceFirstPage(QTextStream& out, const QString& year, const QDate& debut, const QDate& fin, int runs)
{
    Timings timings;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        TFormPrintBilanFinancier report(year);
        report.dateDebut = debut;
        report.dateFin = fin;
        Bench::PrepareFirstPage(report.QuickRep1);
        timings.add(timer);
    }
    Bench::Print(out, "periodic financial balance, its first page", timings);
}

// The in/out statement of that period loaded and prepared.
void measureInOut(QTextStream& out, const char* what, const QString& year, const QDate& debut, const QDate& fin,
                  int runs)
{
    measure(out, what, runs, [&](int& rows) {
        TFormBilanEntreesSorties report(year);
        rows = report.ChargerPeriode(debut, fin);
        return report.QuickRep1.prepare();
    });
}

} // namespace expense_statements

int main(int argc, char* argv[])
{
    using namespace expense_statements;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const StatementOptions statementOptions = parseOptions(arguments);
        const Options& options = statementOptions.bench;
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

        measureBalanceFirstPage(out, year, debut, fin, options.runs);
        measureBalance(out, "periodic financial balance", year, debut, fin, options.runs);
        // A week: its time follows its own receipts, not the year's.
        const QDate week = QDate(debut.year(), 10, 1);
        measureBalance(out, "periodic financial balance, one week", year, week, week.addDays(6), options.runs);

        measureInOut(out, "in/out statement", year, debut, fin, options.runs);

        // The years after the school year hold neither receipts nor expenses.
        const QDate emptyStart = fin.addDays(1);
        const QDate emptyEnd = emptyStart.addYears(statementOptions.emptyYears).addDays(-1);
        out << "empty period " << emptyStart.toString(QStringLiteral("dd/MM/yyyy")) << " - "
            << emptyEnd.toString(QStringLiteral("dd/MM/yyyy")) << " (" << statementOptions.emptyYears
            << " years)\n";
        measureInOut(out, "in/out statement, empty period", year, emptyStart, emptyEnd, options.runs);
        KVDataModule = nullptr;
        return 0;
    });
}
