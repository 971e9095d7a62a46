// How long the bursar's three big reports take for a large year: the year's
// payment journal, the detailed payment balance and the summary payment
// balance of every fee, on the generated year (dataset/YearDatasetBuilder.h,
// about 20,000 receipts for 3,000 students). Each is read, prepared into
// pages, written as a PDF and exported to a workbook. It rebuilds its own
// year database (bd_2006_2007 by default) on the tests' server. The journal's
// preview is timed apart: from its reading to its first page laid out, which
// the preview shows while it lays out the others, the journal read whole
// beside the journal read a piece at a time as the preview reads it.
//
//   bench_fee_reports [--seed 1] [--year 2006/2007] [--school-students 3000]
//                     [--schema PATH/db/year.sql] [--first-page-only 1]

#include "BenchDatabase.h"
#include "BenchFirstPage.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "data/ui/DataSetExport.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "fees/payments/reports/BilanVersement.h"
#include "fees/payments/reports/JournalVersements.h"
#include "fees/payments/reports/JournalVersementsPieces.h"
#include "fees/payments/reports/imp_billant_versement_resume.h"
#include "fees/payments/reports/imp_bilvers_nivU.h"
#include "fees/payments/reports/imp_listvers_dateU.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/workbook/WorkbookFolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace fee_reports {

using Options = Bench::Options;

// --first-page-only 1: the journal's preview alone, without the three
// reports' PDF and workbook (minutes for a year of 30,000 students).
bool firstPageOnly = false;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2006/2007"), 1,
                               [](const QString& name, const QString& value) {
                                   if (name != QLatin1String("--first-page-only"))
                                       return false;
                                   firstPageOnly = value == QLatin1String("1");
                                   return true;
                               });
}

QList<int> everyFee()
{
    QList<int> ids;
    for (const QVariant& id : KVDataModule->Year().run(QStringLiteral("SELECT id FROM frais ORDER BY id")).column(QStringLiteral("id")))
        ids.append(id.toInt());
    return ids;
}

// Reads, prepares, writes the PDF and the workbook of one report; prints the figures.
void measure(QTextStream& out, const QString& name, const std::function<SqlResult()>& read,
             const std::function<ReportDocument(const SqlResult&)>& prepare, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const SqlResult rows = read();
    const qint64 query = timer.restart();
    const ReportDocument document = prepare(rows);
    const qint64 pages = timer.restart();
    ReportRenderer::WritePdf(document, QDir(folder).filePath(name + QStringLiteral(".pdf")));
    const qint64 pdf = timer.restart();
    ExportDataSetToExcel(rows, name, name, QString(), false);
    const qint64 workbook = timer.restart();
    out << name << ": " << rows.size() << " rows, " << document.pageCount() << " pages; query " << query
        << " ms, prepare " << pages << " ms, PDF " << pdf << " ms, workbook " << workbook << " ms; total "
        << query + pages + pdf + workbook << " ms\n";
    out.flush();
}

// The payment journal laid out until its first page is whole, as its preview
// shows it, runs times: read in one statement, then a piece at a time as the
// preview reads it.
void measureFirstPage(QTextStream& out, const QString& year, const JournalCriteria& journal, int runs)
{
    const auto untilFirstPage = [](Timp_listvers_date& report) { Bench::PrepareFirstPage(report.QuickRep1); };
    Bench::Timings query, firstPage, inPieces;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const BoundStatement statement = JournalVersements::ListQuery(journal);
        const SqlResult rows = KVDataModule->Year().run(statement.sql, statement.values);
        query.add(timer);
        Timp_listvers_date report(year, ReportDataSource::FromResult(rows), false);
        report.QRLabelTitre->setText(JournalVersements::Title(journal));
        report.QRLabel9->setText(JournalVersements::TotalText(JournalVersements::TotalOf(rows)));
        untilFirstPage(report);
        firstPage.add(timer);

        timer.start();
        const auto pieces = std::make_shared<JournalVersementsPieces>(journal);
        Timp_listvers_date piecewise(year, JournalVersementsPieces::Source(pieces), false);
        piecewise.QRLabelTitre->setText(JournalVersements::Title(journal));
        piecewise.TotalWhenSummaryPrints([pieces] { return pieces->total(); });
        untilFirstPage(piecewise);
        inPieces.add(timer);
    }
    Bench::Print(out, "JOURNAL_VERSEMENTS read whole, its reading", query);
    Bench::Print(out, "JOURNAL_VERSEMENTS read whole, its first page", firstPage);
    Bench::Print(out, "JOURNAL_VERSEMENTS preview (read in pieces), its first page shown", inPieces);
    out.flush();
}

} // namespace fee_reports

int main(int argc, char* argv[])
{
    using namespace fee_reports;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        const QString& year = options.dataset.year;
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, options, out);
        QTemporaryDir folder;
        WorkbookFolderDialog::SetChooser([&folder](const QString&) { return folder.path(); });
        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Ok; });

        JournalCriteria journal;
        journal.debut = QDate(year.left(4).toInt(), 9, 1);
        journal.fin = QDate(year.mid(5, 4).toInt(), 8, 31);
        measureFirstPage(out, year, journal, 3);
        if (firstPageOnly) {
            KVDataModule = nullptr;
            return 0;
        }
        measure(
            out, QStringLiteral("JOURNAL_VERSEMENTS"),
            [&] {
                const BoundStatement statement = JournalVersements::ListQuery(journal);
                return KVDataModule->Year().run(statement.sql, statement.values);
            },
            [&](const SqlResult& rows) {
                Timp_listvers_date report(year, ReportDataSource::FromResult(rows), false);
                report.QRLabelTitre->setText(JournalVersements::Title(journal));
                report.QRLabel9->setText(JournalVersements::TotalText(JournalVersements::TotalOf(rows)));
                return report.QuickRep1.prepare();
            },
            folder.path());

        BilanCriteria bilan;
        bilan.idsFrais = everyFee();
        measure(
            out, QStringLiteral("BILAN_DETAILLE"),
            [&] {
                const BoundStatement statement = BilanVersement::DetailQuery(bilan);
                return KVDataModule->Year().run(statement.sql, statement.values);
            },
            [&](const SqlResult& rows) {
                Timp_bilvers_niv report(year, ReportDataSource::FromResult(rows));
                return report.QuickRep1.prepare();
            },
            folder.path());
        measure(
            out, QStringLiteral("BILAN_RESUME"),
            [&] {
                const BoundStatement statement = BilanVersement::SummaryQuery(bilan.idsFrais, false);
                return KVDataModule->Year().run(statement.sql, statement.values);
            },
            [&](const SqlResult& rows) {
                TFormimp_billant_versement_resume report(year, ReportDataSource::FromResult(rows));
                return report.QuickRep1.prepare();
            },
            folder.path());
        KVDataModule = nullptr;
        return 0;
    });
}
