// How long each printed document the other benchmarks leave out takes to
// show its first page on a large year, from the click on its print button
// (or its menu command) to that page laid out, as its preview would show it:
// the summary payment journal and the detailed reduction balance over the
// whole year, the eight expense reports over the whole year, the main
// window's lists (classes, levels, fees, charges, banks), the fees of a
// level, the payments of the student who paid most often and one of his
// receipts. Each is opened several times; the first (cold caches) is printed
// apart. Then the program's memory: the audit journal and the payment
// journal of the year opened in their real previews, then closed, and what
// the process holds before, with them open and after (VmRSS).
//
//   bench_documents_first_page [--seed 1] [--year 2008/2009] [--school-students 3000]
//                              [--runs 5] [--reuse-year 1] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchFirstPage.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "data/UserSession.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "expenses/RapportsDepenses.h"
#include "expenses/idepenseU.h"
#include "fees/payments/forms/ReceiptPrint.h"
#include "fees/payments/reports/JournalResumeVersementsU.h"
#include "fees/payments/reports/JournalVersements.h"
#include "fees/payments/reports/JournalVersementsPieces.h"
#include "fees/payments/reports/UnitBilanReduction.h"
#include "fees/payments/reports/UnitImprimeListeFraisParNiveau.h"
#include "fees/payments/reports/UnitImprimeListeVersementEleve.h"
#include "fees/payments/reports/imp_listvers_dateU.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "shell/MainWindowPrintedLists.h"
#include "shell/admin/ImprimeJournalU.h"
#include "shell/admin/JournalQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>

#include <functional>

namespace documents_first_page {

using Options = Bench::Options;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2008/2009"), 5);
}

// The bursar, holding every right these documents ask for.
UserSession bursarSession(const QString& year)
{
    UserSession session;
    session.Annee = year;
    session.Login = QStringLiteral("admin");
    session.Droits = {QStringLiteral("NOTE_IMPRESSION"), QStringLiteral("VERSEMENT_REIMPRIMER"),
                      QStringLiteral("ELEVE_IMPRESSION")};
    session.AnneeActive = true;
    session.CanEditArchive = true;
    return session;
}

// Stands in for the preview: lays the document out until its first page is
// whole, as the preview shows it, and notes how long since the click.
class FirstPageClock {
public:
    FirstPageClock()
    {
        SetPreviewHandler([this](ReportPrintable& report) { untilFirstPage(report); });
        SetPrintHandler([this](ReportPrintable& report) { untilFirstPage(report); });
    }
    ~FirstPageClock()
    {
        SetPreviewHandler({});
        SetPrintHandler({});
    }

    // The milliseconds from the start of `open` to its document's first
    // page; -1 when it showed none.
    qint64 time(const std::function<void()>& open)
    {
        m_shown = -1;
        m_timer.start();
        open();
        return m_shown;
    }
    // The statements sent until that first page.
    qint64 statements() const { return m_statements; }

private:
    void untilFirstPage(ReportPrintable& report)
    {
        Bench::PrepareFirstPage(report);
        m_shown = m_timer.elapsed();
        m_statements = m_timer.statements();
    }

    Bench::Stopwatch m_timer;
    qint64 m_shown = -1;
    qint64 m_statements = 0;
};

void measure(QTextStream& out, FirstPageClock& clock, const QString& what, int runs,
             const std::function<void()>& open)
{
    Bench::Timings timings;
    for (int run = 0; run < runs; ++run) {
        const qint64 ms = clock.time(open);
        if (ms < 0)
            throw AppError(what + QStringLiteral(" : aucune page"));
        timings.add(ms, clock.statements());
    }
    Bench::Print(out, qPrintable(what + QStringLiteral(", first page")), timings);
    out.flush();
}

QDate yearStart(const QString& year)
{
    return QDate(year.left(4).toInt(), 9, 1);
}

QDate yearEnd(const QString& year)
{
    return QDate(year.mid(5, 4).toInt(), 8, 31);
}

void measureFeeReports(QTextStream& out, FirstPageClock& clock, const UserSession& session, int runs)
{
    measure(out, clock, QStringLiteral("summary payment journal, whole year"), runs, [&] {
        TJournalResumeVersementsForm form(session);
        form.Prepare();
        form.DateTimePickerDebutPeriode->setDate(yearStart(session.Annee));
        form.DateTimePickerFinPeriode->setDate(yearEnd(session.Annee));
        form.BitBtnImprimer->click();
    });
    measure(out, clock, QStringLiteral("detailed reduction balance"), runs, [&] {
        TFormBilanReduction form(session);
        form.Prepare();
        form.CheckBoxApercuAvantImpression->setChecked(true);
        form.BitBtn1->click();
    });
    const QString level = KVDataModule->Year()
                              .run(QStringLiteral("SELECT code FROM niveau ORDER BY ordre, code LIMIT 1"))
                              .text(QStringLiteral("code"));
    measure(out, clock, QStringLiteral("fees of a level"), runs, [&] {
        const SqlResult rows = TFormImprimeListeFraisParNiveau::LoadRows(level);
        TFormImprimeListeFraisParNiveau report(session.Annee, ReportDataSource::FromResult(rows));
        PreviewModal(report.QuickRep1, nullptr);
    });
    // The student who paid most often, and his latest receipt.
    const SqlResult payer = KVDataModule->Year().run(QStringLiteral(
        "SELECT R.mat_eleve AS mat, MAX(R.numero) AS numero, COUNT(*) AS n FROM recu R WHERE R.etat = 'V' "
        "GROUP BY R.mat_eleve ORDER BY n DESC, mat LIMIT 1"));
    measure(out, clock, QStringLiteral("payments of a student"), runs, [&] {
        TFormImprimeListeVersementEleve liste(session.Annee);
        liste.Matricule = payer.text(QStringLiteral("mat"));
        liste.Nom = liste.Matricule;
        if (liste.PrintEtat())
            PreviewModal(liste.QuickRep1, nullptr);
    });
    measure(out, clock, QStringLiteral("a receipt"), runs, [&] {
        ReceiptPrint receipt(session.Annee, session.Login);
        PreviewModal(receipt.Prepare(payer.text(QStringLiteral("numero")), true), nullptr);
    });
}

void measureExpenseReports(QTextStream& out, FirstPageClock& clock, const UserSession& session, int runs)
{
    for (int organisation = 0; organisation < RapportsDepenses::Nombre; ++organisation) {
        const QString name = QStringLiteral("expenses by ") + RapportsDepenses::Decrire(organisation).libelle
                             + QStringLiteral(", whole year");
        measure(out, clock, name, runs, [&] {
            Tidepense form(session);
            form.Prepare();
            form.RadioGroup1->SetItemIndex(organisation);
            form.DateTimePicker1->setDate(yearStart(session.Annee));
            form.DateTimePicker2->setDate(yearEnd(session.Annee));
            form.BitBtn1->click();
        });
    }
}

void measureMenuLists(QTextStream& out, FirstPageClock& clock, const QString& year, int runs)
{
    using Command = void (*)(const QString&, QWidget*);
    const QList<std::pair<const char*, Command>> lists = {
        {"list of classes", &MainWindowPrintedLists::Listedesclasses1Click},
        {"list of levels", &MainWindowPrintedLists::Listedesniveaux1Click},
        {"list of fees", &MainWindowPrintedLists::Listedesfrais1Click},
        {"list of charges", &MainWindowPrintedLists::Charges1Click},
        {"list of banks", &MainWindowPrintedLists::Listedesbanques1Click},
    };
    for (const auto& [name, command] : lists)
        measure(out, clock, QString::fromLatin1(name), runs, [&] { command(year, nullptr); });
}

// What the process holds in memory now, in MB.
qint64 residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The year's audit journal and payment journal opened in their real
// previews, as a user leaves them open, then closed.
void measurePreviewMemory(QTextStream& out, const QString& year)
{
    settle();
    const qint64 before = residentMb();
    QList<QPointer<ReportPreview>> windows;
    {
        JournalQuery::Filter filter;
        filter.debut = yearStart(year);
        filter.fin = yearEnd(year);
        TImprimeJournal journal(ReportDataSource::FromResult(JournalQuery::List(filter)));
        journal.SetPeriode(filter.debut, filter.fin);
        windows.append(journal.QuickRep1.showPreview());
    }
    {
        JournalCriteria criteria;
        criteria.debut = yearStart(year);
        criteria.fin = yearEnd(year);
        const auto pieces = std::make_shared<JournalVersementsPieces>(criteria);
        Timp_listvers_date payments(year, JournalVersementsPieces::Source(pieces), false);
        payments.QRLabelTitre->setText(JournalVersements::Title(criteria));
        payments.TotalWhenSummaryPrints([pieces] { return pieces->total(); });
        windows.append(payments.QuickRep1.showPreview());
    }
    settle();
    const qint64 open = residentMb();
    int pages = 0;
    for (const QPointer<ReportPreview>& window : std::as_const(windows)) {
        if (window) {
            pages += window->pageCount();
            window->close();
        }
    }
    settle();
    const qint64 after = residentMb();
    out << "memory (VmRSS): " << before << " MB before the previews, " << open << " MB with the audit journal and "
        << "the payment journal open (" << pages << " pages), " << after << " MB once they are closed: "
        << after - before << " MB kept of the " << open - before << " MB they took\n";
    out.flush();
}

} // namespace documents_first_page

int main(int argc, char* argv[])
{
    using namespace documents_first_page;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, options, out);
        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Yes; });
        const UserSession session = bursarSession(options.dataset.year);
        {
            FirstPageClock clock;
            measureFeeReports(out, clock, session, options.runs);
            measureExpenseReports(out, clock, session, options.runs);
            measureMenuLists(out, clock, session.Annee, options.runs);
        }
        measurePreviewMemory(out, options.dataset.year);
        MessageDialogs::SetAnswerer({});
        KVDataModule = nullptr;
        return 0;
    });
}
