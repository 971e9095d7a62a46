// How long the printed audit journal takes for a large year: the journal of
// the generated year (dataset/YearDatasetBuilder.h, about 5,000 rows for 3,000
// students) read by the journal viewer's query for the whole school year,
// prepared into pages, then written as a PDF. It rebuilds its own year
// database (bd_2005_2006 by default) on the tests' server.
//
//   bench_journal_print [--seed 1] [--year 2005/2006] [--school-students 3000]
//                       [--schema PATH/db/year.sql] [--pdf FILE to keep]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "platform/report/ReportRenderer.h"
#include "shell/admin/ImprimeJournalU.h"
#include "shell/admin/JournalQuery.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace journal_print {

struct Options : Bench::Options {
    QString pdf;
};

Options parseOptions(const QStringList& arguments)
{
    Options options;
    static_cast<Bench::Options&>(options) =
        Bench::ParseOptions(arguments, QStringLiteral("2005/2006"), 1, [&options](const QString& name, const QString& value) {
            if (name != QLatin1String("--pdf"))
                return false;
            options.pdf = value;
            return true;
        });
    return options;
}

// The whole school year, newest rows first: the viewer's list as it opens.
SqlResult yearJournal(const QString& year)
{
    JournalQuery::Filter filter;
    filter.debut = QDate(year.left(4).toInt(), 9, 1);
    filter.fin = QDate(year.mid(5, 4).toInt(), 6, 30);
    return JournalQuery::List(filter);
}

void setHeader(TImprimeJournal& journal, const QString& year)
{
    const QList<std::pair<const char*, QString>> header = {
        {"QRLabelNomEtablissementFrancais", QStringLiteral("LYCEE DE NORDVILLE")},
        {"QRLabelNomEtablissementAnglais", QStringLiteral("NORDVILLE HIGH SCHOOL")},
        {"QRLabelDeviseFrancais", QStringLiteral("Travail-Succès")},
        {"QRLabelDeviseAnglais", QStringLiteral("Work-Success")},
        {"QRLabelBoitePostaleTelephoneVilleFrancais", QStringLiteral("B.P. 77 Tél. 222 Nordville")},
        {"QRLabelBoitePostaleTelephoneVilleAnglais", QStringLiteral("P.O. Box 77 Phone 222 Nordville")},
        {"QRLabelAnneeScolaireFrancais", QStringLiteral("Année scolaire: ") + year},
        {"QRLabelAnneeScolaireAnglais", QStringLiteral("Academic year: ") + year},
    };
    for (const auto& [name, text] : header)
        journal.QuickRep1.findItem(QString::fromLatin1(name))->setText(text);
}

// A step's time and its cost per journal row, the figure that should not
// grow with the year.
QString timeAndPerRow(qint64 ms, qsizetype rows)
{
    const double perRow = rows > 0 ? double(ms) / double(rows) : 0.0;
    return QStringLiteral("%1 ms (%2 ms/row)").arg(ms).arg(perRow, 0, 'f', 3);
}

} // namespace journal_print

int main(int argc, char* argv[])
{
    using namespace journal_print;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        const QString& year = options.dataset.year;
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, options, out);

        QElapsedTimer timer;
        timer.start();
        const SqlResult rows = yearJournal(year);
        out << "journal rows: " << rows.size() << " (query " << timer.elapsed() << " ms)\n";

        TImprimeJournal journal(ReportDataSource::FromResult(rows));
        journal.SetTitre(QString(), QString());
        journal.SetPeriode(QDate(year.left(4).toInt(), 9, 1), QDate(year.mid(5, 4).toInt(), 6, 30));
        setHeader(journal, year);

        timer.restart();
        const ReportDocument document = journal.QuickRep1.prepare();
        out << "pages: " << document.pageCount() << "\n";
        out << "prepare: " << timeAndPerRow(timer.elapsed(), rows.size()) << "\n";
        out.flush();

        QTemporaryDir folder;
        const QString path = options.pdf.isEmpty() ? folder.filePath(QStringLiteral("journal.pdf")) : options.pdf;
        timer.restart();
        ReportRenderer::WritePdf(document, path);
        out << "write PDF: " << timeAndPerRow(timer.elapsed(), rows.size()) << ", " << QFileInfo(path).size() / 1024
            << " KiB\n";
        // What the preview's "save as PDF" and savePdf do: prepare again, then write.
        timer.restart();
        journal.QuickRep1.savePdf(path);
        out << "savePdf (prepare + write): " << timeAndPerRow(timer.elapsed(), rows.size()) << "\n";
        KVDataModule = nullptr;
        return 0;
    });
}
