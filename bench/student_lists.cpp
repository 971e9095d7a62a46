// How long the four printed student lists take on a large year: for the
// generated year (dataset/YearDatasetBuilder.h, 3,000 students by default),
// the provisional list, those in good standing, the insolvent students and
// the new students (a third of them enrolled the year before), each read with
// the lists' own query for the whole school and prepared into the pages the
// preview shows, in the two-column and the one-column layouts, after the time
// each takes to its first page. It rebuilds its own year databases
// (bd_2006_2007 and the year before, by default); with --reuse-year 1 it
// takes the year an earlier run loaded as it stands, and rebuilds only the
// year before.
//
//   bench_student_lists [--seed 1] [--year 2006/2007] [--school-students 3000]
//                       [--reuse-year 1] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchFirstPage.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "students/lists/EtatListeElevePortraitSingleColumn.h"
#include "students/lists/ListeDesEleves.h"
#include "students/lists/ListeDesElevesPieces.h"
#include "students/lists/imp_listinsc_nivU.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace student_lists {

using Options = Bench::Options;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2006/2007"), 1);
}

QString previousYear(const QString& year)
{
    const int first = year.left(4).toInt();
    return QString::number(first - 1) + QLatin1Char('/') + QString::number(first);
}

// The benchmark's data module reads the school years on the year's own
// database: the previous year is registered there, with a third of the
// students enrolled in its database.
void preparePreviousYear(const Options& options)
{
    const QString previous = previousYear(options.dataset.year);
    Bench::RebuildYearDatabase(previous, options.schema);
    const SqlRunner year = KVDataModule->Year();
    Bench::Admin().run(QStringLiteral("CREATE TABLE IF NOT EXISTS `%1`.annee_scolaire (code VARCHAR(9) NOT NULL "
                                      "PRIMARY KEY, active CHAR(1) NULL)")
                           .arg(YearDatabaseName(options.dataset.year)));
    const WriteOutsideSave prepared(year.connectionName(), Bench::PreparedRows);
    year.run(QStringLiteral("INSERT IGNORE INTO annee_scolaire (code, active) VALUES (?, '0')"), {previous});
    year.run(QStringLiteral("INSERT INTO `%1`.eleve (mat, sexe, idclasse) "
                            "SELECT mat, sexe, idclasse FROM eleve WHERE MOD(CRC32(mat), 3) = 0")
                 .arg(YearDatabaseName(previous)));
}

template <typename Layout>
void fill(Layout& layout, const ReportDataSource& students, const QString& year)
{
    layout.Annee = year;
    layout.QRLabel1->setText(QStringLiteral("Liste"));
    layout.SetDataSet(students);
}

template <typename Layout>
int pagesOf(Layout& layout, const SqlResult& rows, const QString& year)
{
    fill(layout, ReportDataSource::FromResult(rows), year);
    return layout.QuickRep1.prepare().pageCount();
}

// From the click to the first page the preview shows (it shows each page as
// it is laid out): the list read a piece at a time as the dialog reads it,
// laid out until its first page is whole.
template <typename Layout>
QString firstPage(const ListeDesEleves::Critere& critere)
{
    Bench::Stopwatch timer;
    timer.start();
    const auto pieces = std::make_shared<ListeDesElevesPieces>(critere);
    pieces->isEmpty();
    Layout layout;
    fill(layout, ListeDesElevesPieces::Source(pieces), critere.Annee);
    Bench::PrepareFirstPage(layout.QuickRep1);
    return QStringLiteral("%1 ms (%2 statements)").arg(timer.elapsed()).arg(timer.statements());
}

const char* const listNames[] = {"provisional", "in good standing", "insolvent", "new students"};

// One list: its query, then its pages in both layouts.
void measure(QTextStream& out, int document, const QString& year)
{
    ListeDesEleves::Critere critere;
    critere.Document = document;
    critere.Annee = year;
    out << "  " << listNames[document] << ", its first page shown: two columns "
        << firstPage<Timp_listinsc_niv>(critere) << ", one column "
        << firstPage<TFormEtatListeElevePortraitSingleColumn>(critere) << "\n";
    Bench::Stopwatch whole;
    whole.start();
    QElapsedTimer timer;
    timer.start();
    const SqlResult rows = ListeDesEleves::Lire(critere);
    const qint64 query = timer.elapsed();
    timer.restart();
    Timp_listinsc_niv twoColumns;
    const int twoPages = pagesOf(twoColumns, rows, year);
    const qint64 two = timer.elapsed();
    timer.restart();
    TFormEtatListeElevePortraitSingleColumn oneColumn;
    const int onePages = pagesOf(oneColumn, rows, year);
    const qint64 one = timer.elapsed();
    out << "  " << listNames[document] << ": " << rows.size() << " students, query " << query
        << " ms; two columns " << twoPages << " pages in " << two << " ms (to the preview's pages " << query + two
        << " ms); one column " << onePages << " pages in " << one << " ms (" << query + one
        << " ms); statements: " << whole.statements() << "\n";
    out.flush();
}

} // namespace student_lists

int main(int argc, char* argv[])
{
    using namespace student_lists;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        const QString& year = options.dataset.year;
        TKVDataModule module;
        const qint64 load = Bench::OpenGeneratedYear(module, options, out);
        preparePreviousYear(options);
        out << "year " << year << " loaded in " << load << " ms\n";

        // The first round also pays for the session's first query and the
        // fonts' first use, as the first list printed after login does.
        for (const char* round : {"first round", "second round"}) {
            out << round << "\n";
            for (int document = ListeDesEleves::Provisoire; document <= ListeDesEleves::Nouveaux; ++document)
                measure(out, document, year);
        }
        KVDataModule = nullptr;
        return 0;
    });
}
